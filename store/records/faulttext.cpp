// The learner's words for a failure of the practice records.
#include "faulttext.h"

#include "text.h"

namespace keyflow {

// Words a failure of the records for the learner: a sentence chosen by the kind of fault, then the
// path, then the technical text if there is one.
QString FaultCause(Fault fault)
{
    switch (fault) {
    case Fault::Locked:
        return QStringLiteral("ほかのプログラムが記録のファイルを使っているため、練習の記録を保存できません。");
    case Fault::ReadOnly:
        return QStringLiteral("記録のファイルは読み取り専用です。練習の記録を保存できません。");
    case Fault::Missing:
        return QStringLiteral("記録のファイルが見つかりません。");
    case Fault::NotADatabase:
        return QStringLiteral("このファイルは練習の記録のデータベースではありません。");
    case Fault::Newer:
        return QStringLiteral("記録のファイルは新しい版のKeyflowのものです。");
    case Fault::Damaged:
        return QStringLiteral("記録のファイルが壊れています。練習の記録を読み書きできません。");
    case Fault::DiskFull:
        return QStringLiteral("ディスクの空きが足りません。練習の記録を保存できません。");
    // These kinds say nothing precise about the cause, so they share the general sentence after
    // the switch.
    case Fault::None:
    case Fault::Other:
        break;
    }
    return QStringLiteral("記録のファイルに練習の記録を保存できません。");
}

QString RecordsFailureText(const Outcome& outcome, const QString& path)
{
    QString text = FaultCause(outcome.fault) + PathParagraph(path);
    // The two line ends leave a blank line before the technical text; without such text the
    // message ends at the path.
    if (!outcome.errorText.isEmpty())
        text += CrLf + CrLf + outcome.errorText;
    return text;
}

} // namespace keyflow
