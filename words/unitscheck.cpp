// Judging a finished drill's units as its input types them: the kana table's spellings with the rules
// of ん and っ in romaji input, the JIS layout's keys in kana input.
#include "unitscheck.h"

#include "wordjudge.h"

#include <algorithm>

namespace keyflow {

namespace {

    Outcome Refused(qsizetype index, const KanaStroke& unit, const QString& why)
    {
        return Outcome::failure(Fault::NotADatabase,
            QStringLiteral("%1 番目のかな「%2」の記録「%3」は、%4").arg(index + 1).arg(unit.kana, unit.typed, why));
    }

    bool Contains(const std::vector<std::string>& spellings, const QString& typed)
    {
        const std::string keys = typed.toStdString();
        return std::find(spellings.begin(), spellings.end(), keys) != spellings.end();
    }

} // namespace

Outcome CheckRomajiUnits(const KanaTable& table, const WordRun& run)
{
    const QList<KanaStroke>& units = run.units;
    for (qsizetype i = 0; i < units.size(); ++i) {
        const KanaStroke& unit = units[i];
        const int index = table.indexOf(unit.kana);
        if (index < 0)
            return Refused(i, unit, QStringLiteral("かな表にないかなのものです"));
        // The unit after it in the same word, whose first key the rules of ん and っ depend on.
        const KanaStroke* next = i + 1 < units.size() && units[i + 1].word == unit.word
                && units[i + 1].pos == unit.pos + 1 && !units[i + 1].typed.isEmpty()
            ? &units[i + 1]
            : nullptr;
        const bool lastOfWord = i + 1 == units.size() || units[i + 1].word != unit.word;
        const bool lastOfRun = i + 1 == units.size();
        // A test's time may end anywhere: nothing followed its last unit.
        const bool cutShort = lastOfRun && run.kind == DrillKind::Test;
        const bool isN = unit.kana == u"ん";
        const bool isSmallTsu = unit.kana == u"っ";
        if (isN && unit.typed == u"n") {
            if (next ? IsVowelYN(next->typed.front().toLatin1()) : (lastOfRun && !cutShort) || !lastOfWord)
                return Refused(i, unit, QStringLiteral("ここでは一つの n では打てません"));
            continue;
        }
        if (Contains(table.spellings(index, RomajiStyle::Hepburn), unit.typed))
            continue;
        if (isSmallTsu && unit.typed.size() == 1 && SmallTsuDoubles(unit.typed.front().toLatin1())) {
            const QChar doubled = unit.typed.front();
            if (next ? next->typed.front() == doubled || (doubled == u't' && next->typed.startsWith(u"ch")) : cutShort)
                continue;
            return Refused(i, unit, QStringLiteral("次のかなの最初の文字を重ねたものではありません"));
        }
        return Refused(i, unit, QStringLiteral("このかなのローマ字の打ち方ではありません"));
    }
    return {};
}

Outcome CheckKanaUnits(const KanaLayout& layout, const WordRun& run)
{
    for (qsizetype i = 0; i < run.units.size(); ++i) {
        const KanaStroke& unit = run.units[i];
        const std::optional<std::vector<KanaInputUnit>> keys = layout.unitsOf(unit.kana);
        if (!keys || keys->size() != 1)
            return Refused(i, unit, QStringLiteral("かな入力で一つのかなとして打つものではありません"));
        QString typed;
        for (const KanaKeyPress& press : keys->front().keys)
            typed += layout.kanaOf(press);
        if (unit.typed != typed)
            return Refused(i, unit, QStringLiteral("このかなのキー（%1）ではありません").arg(typed));
    }
    return {};
}

} // namespace keyflow
