// The romaji window's drill: its entries drawn, its display, a test's time, the result and the storing.
#include "frmromaji.h"

#include "appinfo.h"
#include "clock.h"
#include "drilldraw.h"
#include "drillline.h"
#include "fonts.h"
#include "messages.h"
#include "runs.h"
#include "savesequence.h"
#include "settings.h"
#include "text.h"
#include "textdrill.h"
#include "timedtest.h"
#include "wordruns.h"

#include <tuple>

#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>

namespace keyflow {

namespace {
    QString TestStartsText()
    {
        return QStringLiteral("テストは最初のキーを打つと始まります。");
    }

    // A sentence takes a smaller type than a word, so that more of it is in view.
    constexpr double WordPoints = 28;
    constexpr double SentencePoints = 22;
} // namespace

void frmRomaji::cmdStart_Click()
{
    if (!canStart())
        return;
    const WordListEntry& entry = *chosenEntry();
    m_plan = Plan {};
    m_plan.testSeconds = testSeconds();
    QList<Word> entries;
    if (entry.kind == WordListEntry::Kind::Text) {
        const QList<Word>& lines = m_text.prepared.yomi.lines;
        QString saved;
        // A place that cannot be read starts the text at its beginning.
        std::ignore = ReadSetting(TextPlaceSetting(QFileInfo(entry.path).fileName()), QString(), saved);
        const int from = ResumeLine(lines, ParseTextPlace(saved));
        const LineTest typable = typableLine();
        TextStretch stretch = m_plan.testSeconds > 0 ? RoundFrom(lines, from, TestBatch, typable)
                                                     : StretchFrom(lines, from, DrillWordCount, typable);
        // After the text's last line that can be typed, the text begins again.
        if (stretch.lines.isEmpty())
            stretch = StretchFrom(lines, 0, DrillWordCount, typable);
        entries = stretch.lines;
        m_plan.kind = DrillKind::Text;
        m_plan.lines = stretch.indices;
        m_plan.textStart = stretch.indices.value(0);
        m_plan.nextLine = stretch.indices.value(stretch.indices.size() - 1) + 1;
    } else {
        // Without the history there is nothing to draw the weakest keys by: the learner is told so,
        // rather than given a drill of words at random under that name.
        if (entry.kind == WordListEntry::Kind::Weakest) {
            if (const Outcome loaded = LoadWeakSpots(m_plan.rates, m_input); !loaded.ok()) {
                const QString title = QString::fromLatin1(AppTitle);
                const QString text
                    = QStringLiteral("これまでの記録を読めないため、苦手なかなとキーの言葉を選べません。") + CrLf + CrLf
                    + loaded.errorText;
                WriteToStderr(title, text);
                m_messages.show(this, text, title);
                return;
            }
        }
        entries = drawEntries(m_plan.testSeconds > 0 ? TestBatch : DrillWordCount);
    }
    if (m_plan.testSeconds > 0)
        m_plan.kind = DrillKind::Test;
    // The drill's time runs from here, where its first entry is shown.
    m_drill = MakeEntryDrill(entry, entries, drillInput(), m_clock.monotonicMs());
    if (!m_drill)
        return;
    // A test's first entry is never its last, whatever the list: its final ん may be a single n.
    topUpTest();
    setChoosing(false);
    m_lblResult->clear();
    m_lblResult->hide();
    m_lblWord->setFont(
        JapaneseFont(FontRole::PGothic, entry.kind == WordListEntry::Kind::Text ? SentencePoints : WordPoints));
    m_shownEntry = -1;
    m_holder->setFocus(Qt::OtherFocusReason);
    m_lblProgress->setFont(
        JapaneseFont(FontRole::PGothic, m_plan.kind == DrillKind::Test ? 12 : 9, m_plan.kind == DrillKind::Test));
    if (m_plan.kind == DrillKind::Test) {
        m_lblNotice->setText(TestStartsText());
        m_ticker->start();
    }
    sayMissingKana(entries);
    showWord();
    markNextKey();
}

QList<Word> frmRomaji::drawEntries(int count)
{
    return DrawEntryDrill(*chosenEntry(), m_words, drillInput(), m_plan.rates, *QRandomGenerator::global(), count);
}

// A test's entries follow one another until its time is up: a few before the last is reached, more
// are drawn, or the text's next lines taken.
void frmRomaji::topUpTest()
{
    if (m_plan.kind != DrillKind::Test || m_drill->wordCount() - m_drill->wordIndex() > TestReserve)
        return;
    if (m_plan.lines.isEmpty()) {
        const QList<Word> more = drawEntries(TestBatch);
        m_drill->append(more);
        sayMissingKana(more);
        return;
    }
    const TextStretch more = RoundFrom(m_text.prepared.yomi.lines, m_plan.nextLine, TestBatch, typableLine());
    m_drill->append(more.lines);
    sayMissingKana(more.lines);
    m_plan.lines += more.indices;
    m_plan.nextLine = more.indices.value(more.indices.size() - 1) + 1;
}

void frmRomaji::endDrill()
{
    m_ticker->stop();
    dropTestHint();
    if (!m_drill)
        return;
    m_drill.reset();
    endMissShown();
    setChoosing(true);
    markNextKey();
    m_cmdStart->setFocus(Qt::OtherFocusReason);
}

// A test's time runs from its first key; a key that comes after it is not judged: the test ends
// where it stood when the time was up.
bool frmRomaji::testTimeUp()
{
    if (m_plan.kind != DrillKind::Test || !drillRunning() || m_drill->firstKeyMs() < 0)
        return false;
    const qint64 end = m_drill->firstKeyMs() + qint64(m_plan.testSeconds) * 1000;
    if (m_clock.monotonicMs() < end)
        return false;
    m_drill->cutShort(end);
    finishDrill();
    markNextKey();
    return true;
}

void frmRomaji::tick()
{
    if (!drillRunning() || testTimeUp())
        return;
    showProgress();
}

void frmRomaji::showWord()
{
    const EntryJudge& judge = m_drill->entry();
    const Word& word = m_drill->word();
    if (m_drill->wordIndex() != m_shownEntry)
        showEntry();
    int doneKana = 0;
    for (int i = 0; i < judge.completedUnits(); ++i)
        doneKana += int(judge.units().at(i).size());
    m_lblWord->setLine(
        word.surface, 0, SurfaceFocus(int(word.surface.size()), judge.completedUnits(), judge.unitCount()));
    m_lblReading->setLine(m_entryReading, doneKana);
    const QString typed = judge.typed();
    m_lblRomaji->setLine(typed + judge.guide(), int(typed.size()));
    m_lblRomaji->setMissed(m_guideMissed);
    showProgress();
}

// A new entry: its reading as it is shown, and for a text the next sentence, dimmed below.
void frmRomaji::showEntry()
{
    m_shownEntry = m_drill->wordIndex();
    m_entryReading = ShownReading(m_drill->word().reading, m_drill->entry().units());
    QString next;
    if (!m_plan.lines.isEmpty() && m_shownEntry + 1 < m_drill->wordCount())
        next = m_drill->entryAt(m_shownEntry + 1).surface;
    m_lblNext->setText(
        QFontMetrics(m_lblNext->font()).elidedText(next, Qt::ElideRight, m_lblNext->width() - 8, Qt::TextSingleLine));
}

void frmRomaji::showProgress()
{
    if (m_plan.kind == DrillKind::Test) {
        const qint64 first = m_drill->firstKeyMs();
        const qint64 length = qint64(m_plan.testSeconds) * 1000;
        if (first >= 0)
            dropTestHint();
        m_lblProgress->setText(CountdownText(first < 0 ? length : first + length - m_clock.monotonicMs()));
        return;
    }
    m_lblProgress->setText(QStringLiteral("%1 / %2").arg(m_drill->wordIndex() + 1).arg(m_drill->wordCount()));
}

// The test's hint goes once the test has begun, whatever else the notice says.
void frmRomaji::dropTestHint()
{
    const QString notice = m_lblNotice->text();
    if (!notice.contains(TestStartsText()))
        return;
    QStringList lines = notice.split(u'\n');
    lines.removeAll(TestStartsText());
    m_lblNotice->setText(lines.join(u'\n'));
}

void frmRomaji::showPrompt()
{
    m_lblWord->setFont(JapaneseFont(FontRole::PGothic, 16));
    m_lblWord->setLine(QStringLiteral("単語の一覧か文章を選んで、始め（Enter）を押してください"), 0);
    m_lblReading->clear();
    m_lblRomaji->clear();
    m_lblNext->clear();
    m_lblProgress->clear();
}

void frmRomaji::finishDrill()
{
    m_ticker->stop();
    const RomajiResult result = m_drill->result();
    showPrompt();
    m_lblResult->setText(
        m_plan.kind == DrillKind::Test ? TestResultText(result, m_plan.testSeconds) : RomajiResultText(result));
    m_lblResult->show();
    // The moment is read once, at the last key: a store that has to be retried keeps it.
    WordRun run = m_drill->run(NewRunId(), m_clock.now());
    run.kind = m_plan.kind;
    run.testSeconds = m_plan.kind == DrillKind::Test ? m_plan.testSeconds : 0;
    run.textStart = m_plan.kind == DrillKind::Text ? m_plan.textStart : -1;
    const bool stored = m_save->save(PendingRuns { {}, { run } });
    // A text goes on after its last sentence typed through; one cut short by the time is typed again.
    const int finished = m_drill->wordIndex();
    const bool text = !m_plan.lines.isEmpty();
    const bool wrapped = text && stored && finished > 0 && savePlace(m_plan.lines.at(finished - 1));
    endDrill();
    if (text) {
        showTextState();
        if (wrapped)
            m_lblNotice->setText(m_lblNotice->text()
                + (m_lblNotice->text().isEmpty() ? QString() : QStringLiteral("\n"))
                + QStringLiteral("文章の終わりまで打ちました。次は初めからです。"));
    }
}

} // namespace keyflow
