#include "exportdialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace keyflow {

namespace {
    const QString Caption = QStringLiteral("記録の書き出し");
}

QString BoxExportDialogs::askSavePath(QWidget* parent, const QString& suggested)
{
    QFileDialog dialog(parent, Caption, suggested, QStringLiteral("CSV ファイル (*.csv);;すべてのファイル (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an ending gets ".csv", and the overwrite question is asked for that name.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void BoxExportDialogs::tellFailure(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, Caption, text);
}

} // namespace keyflow
