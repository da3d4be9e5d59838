#pragma once

#include <QString>

class QWidget;

namespace keyflow {

// What the export asks and tells the learner: the file to write, and why writing it failed.
// Tests put a fixed answer in place of the dialogs.
class ExportDialogs {
public:
    virtual ~ExportDialogs() = default;
    // The chosen path, or empty when the learner cancelled.
    virtual QString askSavePath(QWidget* parent, const QString& suggested) = 0;
    virtual void tellFailure(QWidget* parent, const QString& text) = 0;
};

// Qt's own save dialog (in Japanese through the toolkit's translation) and a warning box.
class BoxExportDialogs final : public ExportDialogs {
public:
    QString askSavePath(QWidget* parent, const QString& suggested) override;
    void tellFailure(QWidget* parent, const QString& text) override;
};

} // namespace keyflow
