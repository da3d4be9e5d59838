// The side file's Japanese drills judged by the words core's tables.
#include "sidefilejudge.h"

#include "kanalayout.h"
#include "pendingrun.h"
#include "romajilists.h"
#include "unitscheck.h"

namespace keyflow {

void JudgeSideFileUnits(const QString& dataRoot)
{
    SetTypedUnitsCheck([dataRoot](const WordRun& run) {
        // A table that cannot be read leaves the drill unjudged, and so refused: it waits in the side
        // file set aside, never stored unchecked.
        if (run.input == KanaInput::Kana) {
            const KanaLayout* layout = nullptr;
            if (Outcome loaded = SharedKanaLayout(dataRoot, layout); !loaded.ok())
                return loaded;
            return CheckKanaUnits(*layout, run);
        }
        const KanaTable* table = nullptr;
        if (Outcome loaded = SharedKanaTable(dataRoot, table); !loaded.ok())
            return loaded;
        return CheckRomajiUnits(*table, run);
    });
}

} // namespace keyflow
