#!/usr/bin/env bash
# Runs clang-tidy with the project's checks over every source of the program.
#   scripts/tidy.sh <build-dir with compile_commands.json>
# Nearly all of clang-tidy's time goes into the system headers that a source includes, the same for
# every source of a target. So the sources that the database compiles with the same options are read
# as one translation unit, as a unity build compiles them, and their findings are reported at their
# own lines as ever. Sources that cannot be read together (two of them defining one name, say) are
# read one at a time, as are sources with options of their own.
set -uo pipefail
cd "$(dirname "$0")/.."
root="$(pwd -P)"
build="$(cd "${1:-build}" && pwd -P)"
mapfile -t sources < <(git ls-files 'main.cpp' 'app/*.cpp' 'practice/*.cpp' 'keyboard/*.cpp' 'records/*.cpp' 'saving/*.cpp' 'store/*.cpp' 'sqlite/*.cpp' 'support/*.cpp' 'modules/*.cpp' 'words/*.cpp' 'tools/*.cpp')
# Inside the tree, so that clang-tidy finds the project's .clang-tidy above the batches.
work="$build/tidy"
rm -rf "$work"
mkdir -p "$work"

# The database's entry for each source: "<options> TAB <directory> TAB <command, @SOURCE@ for the
# file> TAB <file>", sorted by the options. CMake writes one key a line, and the texts stay as JSON
# has them.
printf '%s\n' "${sources[@]/#/$root/}" >"$work/wanted"
awk -v wanted="$work/wanted" '
    BEGIN { while ((getline f < wanted) > 0) want[f] = 1 }
    /^  "directory": "/ { dir = substr($0, 17, length($0) - 18) }
    /^  "command": "/ { cmd = substr($0, 15, length($0) - 16) }
    /^  "file": "/ {
        file = substr($0, 12, length($0) - 12)
        if (!(file in want) || (file in seen)) next
        # Texts, not patterns: a folder name may hold any character.
        tail = " -c " file
        if (substr(cmd, length(cmd) - length(tail) + 1) != tail) next
        template = substr(cmd, 1, length(cmd) - length(tail)) " -c @SOURCE@"
        seen[file] = 1
        options = template
        sub(" -o [^ ]+ ", " ", options)
        print options "\t" dir "\t" template "\t" file
    }' "$build/compile_commands.json" | sort -s -t $'\t' -k1,1 >"$work/entries"
missing="$(comm -23 <(sort "$work/wanted") <(cut -f4 "$work/entries" | sort))"
if [[ -n "$missing" ]]; then
    printf 'Not in %s/compile_commands.json:\n%s\n' "$build" "$missing"
    exit 1
fi

# One unit per group: a batch that includes the group's sources, or the source itself when it is
# alone; "<unit> TAB <source>" for each source in "members".
awk -F '\t' -v work="$work" '
    function flush(   i, unit, command) {
        if (n == 0) return
        unit = members[1]
        if (n > 1) {
            unit = work "/batch_" ++batches ".cpp"
            for (i = 1; i <= n; i++)
                print "#include \"" members[i] "\" // NOLINT(bugprone-suspicious-include)" > unit
            close(unit)
        }
        for (i = 1; i <= n; i++) print unit "\t" members[i] > (work "/members")
        command = substr(template, 1, index(template, "@SOURCE@") - 1) unit
        printf "%s{\n  \"directory\": \"%s\",\n  \"command\": \"%s\",\n  \"file\": \"%s\"\n}", sep, dir, command, unit > db
        sep = ",\n"
        n = 0
    }
    BEGIN { db = work "/compile_commands.json"; printf "[\n" > db }
    $1 != options { flush(); options = $1 }
    { dir = $2; template = $3; members[++n] = $4 }
    END { flush(); printf "\n]\n" > db }' "$work/entries"

# Findings in a batch's sources are reported, and in the headers that the project's settings name.
header_filter="$(clang-tidy --dump-config | sed -n "s/^HeaderFilterRegex: *'\(.*\)'\$/\1/p" | sed "s/''/'/g")"
batch_filter="${header_filter:+($header_filter)|}^$root/.*\\.cpp\$"

# tidy <database folder> <header filter> <unit...>: clang-tidy over the units in parallel; the
# output and status of unit N are N.log and N.status in the work folder.
tidy() {
    local db="$1" filter="$2"
    shift 2
    for ((i = 0; i < $#; i++)); do printf '%s\0%s\0' "$((next + i))" "${@:i+1:1}"; done |
        xargs -0 -r -n 2 -P "$(nproc)" sh -c \
            'clang-tidy -p "$0" --quiet --header-filter="$1" "$4" >"$2/$3.log" 2>&1; echo $? >"$2/$3.status"' \
            "$db" "$filter" "$work"
    next=$((next + $#))
}

next=0
mapfile -t units < <(cut -f1 "$work/members" | uniq)
tidy "$work" "$batch_filter" "${units[@]}"
# A batch that did not compile as one is read again source by source, with the build's database.
alone=()
for i in "${!units[@]}"; do
    if [[ "${units[$i]}" == "$work"/batch_* ]] && grep -q 'clang-diagnostic-error' "$work/$i.log"; then
        rm "$work/$i.log" "$work/$i.status"
        mapfile -t batch < <(awk -F '\t' -v u="${units[$i]}" '$1 == u { print $2 }' "$work/members")
        echo "These do not compile as one unit (a name defined in two of them?), so each is read alone:"
        printf '  %s\n' "${batch[@]#"$root"/}"
        alone+=("${batch[@]}")
    fi
done
((${#alone[@]} > 0)) && tidy "$build" "$header_filter" "${alone[@]}"

status=0
for ((i = 0; i < next; i++)); do
    [[ -f "$work/$i.status" ]] || continue
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated' "$work/$i.log"
    [[ "$(cat "$work/$i.status")" == 0 ]] || status=1
done
exit "$status"
