// The dialogs of the export: the file to write, replacing, and what was written or why not.
#include "exportdialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QScreen>
#include <QTreeView>

namespace keyflow {

namespace {
    const QString Caption = QStringLiteral("記録の書き出し");

    // The file system model writes dates in the system's form whatever the dialog's locale; this one
    // writes them in the dialog's.
    class DateInLocale final : public QIdentityProxyModel {
    public:
        DateInLocale(const QLocale& locale, QObject* parent)
            : QIdentityProxyModel(parent)
            , m_locale(locale)
        {
        }

        QVariant data(const QModelIndex& index, int role) const override
        {
            if (index.column() == DateColumn && role == Qt::DisplayRole) {
                if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel()))
                    return m_locale.toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
            }
            return QIdentityProxyModel::data(index, role);
        }

    private:
        static constexpr int DateColumn = 3;
        QLocale m_locale;
    };

    QString PathLines(const QStringList& paths)
    {
        QStringList lines;
        for (const QString& path : paths)
            lines.append(QDir::toNativeSeparators(path));
        return lines.join(u'\n');
    }
} // namespace

QString ReplaceQuestionText(const QStringList& existing)
{
    return QStringLiteral("次のファイルはすでにあります。\n\n") + PathLines(existing)
        + QStringLiteral("\n\n置き換えますか？");
}

QString WrittenText(const QStringList& written)
{
    return QStringLiteral("記録を書き出しました。\n\n") + PathLines(written);
}

std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* parent, const QString& suggested)
{
    auto dialog = std::make_unique<QFileDialog>(
        parent, Caption, suggested, QStringLiteral("CSV ファイル (*.csv);;すべてのファイル (*)"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // A name typed without an ending gets ".csv"; whether the files may be replaced is asked afterwards.
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    dialog->setProxyModel(new DateInLocale(dialog->locale(), dialog.get()));
    dialog->setViewMode(QFileDialog::Detail);
    // The size, kind and date columns are as wide as what they show; the name takes the rest.
    if (auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    // Room for the places beside the list, a name of some forty letters and the other three columns.
    const QFontMetrics metrics(dialog->font());
    QSize size(std::max(900, 110 * metrics.averageCharWidth()), std::max(560, 32 * metrics.lineSpacing()));
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize());
    dialog->resize(size);
    return dialog;
}

std::unique_ptr<QMessageBox> MakeExportBox(
    QWidget* parent, QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons)
{
    auto box = std::make_unique<QMessageBox>(icon, Caption, text, buttons, parent);
    // A file name is never taken for markup.
    box->setTextFormat(Qt::PlainText);
    return box;
}

QString BoxExportDialogs::askSavePath(QWidget* parent, const QString& suggested)
{
    const auto dialog = MakeSaveDialog(parent, suggested);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().constFirst();
}

bool BoxExportDialogs::askReplace(QWidget* parent, const QStringList& existing)
{
    const auto box = MakeExportBox(
        parent, QMessageBox::Question, ReplaceQuestionText(existing), QMessageBox::Yes | QMessageBox::No);
    // Nothing is replaced by a Return pressed too soon.
    box->setDefaultButton(QMessageBox::No);
    return box->exec() == QMessageBox::Yes;
}

void BoxExportDialogs::tellWritten(QWidget* parent, const QStringList& written)
{
    MakeExportBox(parent, QMessageBox::Information, WrittenText(written), QMessageBox::Ok)->exec();
}

void BoxExportDialogs::tellFailure(QWidget* parent, const QString& text)
{
    MakeExportBox(parent, QMessageBox::Warning, text, QMessageBox::Ok)->exec();
}

} // namespace keyflow
