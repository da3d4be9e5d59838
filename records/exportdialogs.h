// The dialogs the export asks and tells the learner with, replaceable in tests.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <memory>

class QFileDialog;
class QWidget;

namespace keyflow {

// What the export asks and tells the learner: the file to write, whether files already there may be
// replaced, which files were written, and why writing them failed. Tests put fixed answers in place of
// the dialogs.
class ExportDialogs {
public:
    virtual ~ExportDialogs() = default;
    // The chosen path, or empty when the learner cancelled.
    virtual QString askSavePath(QWidget* parent, const QString& suggested) = 0;
    // True when the learner agrees that the files, which exist already, are replaced.
    virtual bool askReplace(QWidget* parent, const QStringList& existing) = 0;
    virtual void tellWritten(QWidget* parent, const QStringList& written) = 0;
    virtual void tellFailure(QWidget* parent, const QString& text) = 0;
};

// Qt's own save dialog (in Japanese through the toolkit's translation) and message boxes.
class BoxExportDialogs final : public ExportDialogs {
public:
    QString askSavePath(QWidget* parent, const QString& suggested) override;
    bool askReplace(QWidget* parent, const QStringList& existing) override;
    void tellWritten(QWidget* parent, const QStringList& written) override;
    void tellFailure(QWidget* parent, const QString& text) override;
};

// The texts of the question before files are replaced and of the message after they were written.
QString ReplaceQuestionText(const QStringList& existing);
QString WrittenText(const QStringList& written);

// The save dialog as BoxExportDialogs opens it: large enough for the name, size, kind and date of
// each file at its font, dates in the Japanese form, and no overwrite question of its own, since
// the export asks about both of its files at once.
std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* parent, const QString& suggested);

// A box of the export with its title, showing the text as plain text.
std::unique_ptr<QMessageBox> MakeExportBox(
    QWidget* parent, QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons);

} // namespace keyflow
