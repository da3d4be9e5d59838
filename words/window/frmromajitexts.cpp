// The romaji window's texts: making the chosen text ready, checking its readings, adding a text.
#include "frmromaji.h"

#include "dlgreadings.h"
#include "dlgtextadd.h"
#include "readingsmodel.h"
#include "romajiwindow.h"
#include "settings.h"
#include "textchars.h"
#include "textdrill.h"
#include "textpreparer.h"
#include "textsave.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <tuple>

namespace keyflow {

OpenReader ProgramReader()
{
    static ReaderModule module;
    return [](QString& error) { return module.open(error); };
}

void frmRomaji::chooseText(const WordListEntry& entry, bool checkUnread)
{
    m_text = ChosenText {};
    m_text.path = entry.path;
    m_checkUnread = checkUnread;
    m_cmdStart->setEnabled(false);
    m_lblNotice->setText(QStringLiteral("文章を読み込んでいます…"));
    m_preparer->prepare(entry.path);
    m_progressDelay->start();
}

bool frmRomaji::preparing() const
{
    return m_preparer->busy();
}

// A text that takes a while shows how far its readings are, and the button that cancels them.
void frmRomaji::showPreparing(qsizetype done, qsizetype total)
{
    if (!m_preparer->busy())
        return;
    if (!m_progress) {
        m_progress
            = new QProgressDialog(QStringLiteral("文章の読みを作っています…"), QStringLiteral("取り消し"), 0, 0, this);
        m_progress->setObjectName(QStringLiteral("dlgPreparing"));
        m_progress->setWindowTitle(QStringLiteral(" 読みの作成"));
        m_progress->setWindowModality(Qt::WindowModal);
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        m_progress->setMinimumDuration(0);
        connect(m_progress, &QProgressDialog::canceled, m_preparer, &TextPreparer::cancel);
    }
    // A modal progress dialog runs the events in setValue: the text may be ready when it returns.
    const QPointer<QProgressDialog> progress = m_progress;
    if (!m_progressDelay->isActive())
        progress->show();
    if (total > 0) {
        progress->setMaximum(int(std::min<qsizetype>(total, INT_MAX)));
        progress->setValue(int(std::min<qsizetype>(done, INT_MAX)));
    }
}

void frmRomaji::textPrepared(const QString& path, const PreparedText& text)
{
    m_progressDelay->stop();
    if (m_progress) {
        // Deleted later: a modal progress dialog's setValue may have run this very handler.
        m_progress->hide();
        m_progress->deleteLater();
        m_progress = nullptr;
    }
    if (path != m_text.path)
        return;
    m_text.ready = true;
    m_text.prepared = text;
    showTextState();
    if (m_checkUnread && text.error.isEmpty() && text.unreadLines > 0) {
        m_checkUnread = false;
        cmdReadings_Click();
    }
}

// What the chosen text allows: a drill where a line can be typed, the readings where it was read,
// and what the learner should know of it.
void frmRomaji::showTextState()
{
    const PreparedText& prepared = m_text.prepared;
    m_text.typable = 0;
    if (!prepared.error.isEmpty()) {
        m_lblNotice->setText(prepared.error);
        setChoosing(true);
        return;
    }
    // A line is left out where a word has no reading, and in kana input where some character has no
    // kana key (a digit, a latin letter, ！).
    const LineTest typable = typableLine();
    int unread = 0;
    int untypable = 0;
    for (const Word& line : prepared.yomi.lines) {
        if (typable(line))
            ++m_text.typable;
        else if (m_input == KanaInput::Romaji || !IsTypedReading(line.reading))
            ++unread;
        else
            ++untypable;
    }
    QStringList notices;
    if (!prepared.notice.isEmpty())
        notices << prepared.notice;
    if (m_text.typable == 0 && unread == 0 && untypable > 0)
        notices << QStringLiteral("かな入力で打てる文がありません。");
    else if (m_text.typable == 0)
        notices << QStringLiteral("入力できる文がありません。読みの確認(Y)で読みを入れてください。");
    else if (unread > 0)
        notices << QStringLiteral("読みのない言葉がある %1 文は飛ばします。読みの確認(Y)で読みを入れられます。")
                       .arg(unread);
    if (m_text.typable > 0 && untypable > 0)
        notices << QStringLiteral("かな入力で打てない字（数字や英字など）のある %1 文は飛ばします。").arg(untypable);
    m_lblNotice->setText(notices.join(u'\n'));
    setChoosing(true);
}

void frmRomaji::cmdReadings_Click()
{
    if (!m_text.ready || !m_text.prepared.error.isEmpty() || drillRunning())
        return;
    dlgReadings dialog(m_text.prepared.yomiPath, QFileInfo(m_text.path).fileName(), m_text.prepared.yomi, m_openReader,
        m_messages, this);
    if (dialog.exec() == QDialog::Accepted) {
        m_text.prepared.yomi = dialog.model()->file();
        m_text.prepared.unreadLines = dialog.model()->unreadLines();
        showTextState();
    }
    m_cmdStart->setFocus(Qt::OtherFocusReason);
}

void frmRomaji::cmdAddText_Click()
{
    if (drillRunning() || !m_table)
        return;
    dlgTextAdd dialog(TextsFolder(m_dataRoot), m_messages, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The new text in the chooser, chosen, and made ready as if the learner had chosen it there.
    showLists(QStringLiteral("text:") + QFileInfo(dialog.savedPath()).fileName(), true);
    m_cmdStart->setFocus(Qt::OtherFocusReason);
}

bool frmRomaji::savePlace(int line)
{
    const TextPlace next = PlaceAfter(m_text.prepared.yomi.lines, line);
    // A place that cannot be written leaves the text where it went on last time.
    std::ignore = WriteSetting(TextPlaceSetting(QFileInfo(m_text.path).fileName()), FormatTextPlace(next));
    return next.line == 0;
}

} // namespace keyflow
