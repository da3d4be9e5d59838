// The romaji practice window: its controls, its lists, the drill started, the result and the storing.
#include "frmromaji.h"

#include "appinfo.h"
#include "clock.h"
#include "drilldraw.h"
#include "fonts.h"
#include "keyboardpicture.h"
#include "keycodes.h"
#include "keypreview.h"
#include "messages.h"
#include "romajiguide.h"
#include "runs.h"
#include "savesequence.h"
#include "settings.h"
#include "text.h"
#include "widgetcolor.h"
#include "wordruns.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <tuple>

namespace keyflow {

namespace {
    const QString ListSetting = QStringLiteral("romaji.list");
    const QString StyleSetting = QStringLiteral("romaji.style");
    const QString Kunrei = QStringLiteral("kunrei");

    // What the records say the learner misses, for the drill of the weakest keys.
    // The miss rates the weakest keys' notice goes by; a history that cannot be read says nothing
    // here, since the drill itself refuses to start without it and says why.
    MissRates LoadMissRates()
    {
        MissRates rates;
        std::ignore = LoadWeakSpots(rates);
        return rates;
    }

    QLabel* addLabel(QWidget* parent, const char* name, const QRect& rect, const QFont& font)
    {
        auto* label = new QLabel(parent);
        label->setObjectName(QLatin1String(name));
        label->setGeometry(rect);
        label->setFont(font);
        return label;
    }

    QString Coloured(const QString& text, const char* colour)
    {
        return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(QLatin1String(colour), text.toHtmlEscaped());
    }
} // namespace

frmRomaji::frmRomaji(
    const Clock& clock, CuePlayer& cues, MessageService& messages, const QString& dataRoot, bool sound, QWidget* parent)
    : QDialog(parent)
    , m_clock(clock)
    , m_cues(cues)
    , m_messages(messages)
    , m_dataRoot(dataRoot)
    , m_sound(sound)
{
    buildControls();
    m_save = std::make_unique<SaveSequence>(*this, m_messages, [this] { m_keyboard->releaseAllKeys(); });
}

frmRomaji::~frmRomaji()
{
    // The widgets destroyed after this body still move the focus: the guard must not see a window
    // that is no longer one.
    disconnect(m_focusGuard);
}

void frmRomaji::buildControls()
{
    setObjectName(QStringLiteral("frmRomaji"));
    setWindowTitle(QStringLiteral(" ローマ字練習"));
    setFixedSize(1024, 640);
    setAutoFillBackground(true);
    SetBackground(this, QPalette::Window, RestingKeyColor);
    // The controls that wait while a drill runs stay readable on the grey.
    QPalette waiting = palette();
    for (auto role : { QPalette::WindowText, QPalette::ButtonText, QPalette::Text })
        waiting.setColor(QPalette::Disabled, role, DisabledKeyText);
    setPalette(waiting);
    const QFont buttonFont = JapaneseFont(FontRole::PGothic, 9);

    // The keyboard first, so that every control above it is in front of it.
    m_keyboard = new KeyboardPicture(this);
    m_keyboard->move(0, 0);
    connect(m_keyboard, &KeyboardPicture::letterTextChanged, this, [this](int index) {
        m_keyboard->letterBox(index)->setText(
            QString::fromUtf8(LetterKeyLayout().at(static_cast<size_t>(index)).caption));
        m_holder->setFocus(Qt::OtherFocusReason);
    });
    connect(m_keyboard, &KeyboardPicture::letterFocused, this, [this] { m_holder->setFocus(Qt::OtherFocusReason); });
    m_keyboard->setFingerGuideVisible(false);

    // The focus holder: keys typed for the drill go to it, never to a button or the chooser.
    m_holder = new QWidget(this);
    m_holder->setObjectName(QStringLiteral("picNothing"));
    m_holder->setGeometry(10000, 8, 25, 19);
    m_holder->setFocusPolicy(Qt::StrongFocus);
    // Keys are judged as keys: an input method switched on composes nothing here.
    m_holder->setAttribute(Qt::WA_InputMethodEnabled, false);

    auto* listLabel = addLabel(this, "lblList", QRect(16, 16, 0, 20), buttonFont);
    listLabel->setText(QStringLiteral("単語の一覧(&L)"));
    listLabel->adjustSize();
    m_cmbList = new QComboBox(this);
    m_cmbList->setObjectName(QStringLiteral("cmbList"));
    m_cmbList->setGeometry(listLabel->geometry().right() + 8, 12, 280, 28);
    m_cmbList->setFont(buttonFont);
    listLabel->setBuddy(m_cmbList);

    m_optHepburn = new QRadioButton(QStringLiteral("ヘボン式(&H)"), this);
    m_optHepburn->setObjectName(QStringLiteral("optHepburn"));
    m_optHepburn->setFont(buttonFont);
    m_optHepburn->setGeometry(m_cmbList->geometry().right() + 16, 16, m_optHepburn->sizeHint().width(), 20);
    m_optKunrei = new QRadioButton(QStringLiteral("訓令式(&K)"), this);
    m_optKunrei->setObjectName(QStringLiteral("optKunrei"));
    m_optKunrei->setFont(buttonFont);
    m_optKunrei->setGeometry(m_optHepburn->geometry().right() + 12, 16, m_optKunrei->sizeHint().width(), 20);
    auto* styles = new QButtonGroup(this);
    styles->addButton(m_optHepburn);
    styles->addButton(m_optKunrei);
    m_optHepburn->setChecked(true);

    m_cmdStart = new QPushButton(QStringLiteral("始め(&S)"), this);
    m_cmdStart->setObjectName(QStringLiteral("cmdStart"));
    m_cmdStart->setGeometry(std::max(620, m_optKunrei->geometry().right() + 16), 12, 73, 28);
    m_cmdStart->setFont(buttonFont);
    m_cmdStart->setAutoDefault(false);
    m_cmdClose = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));
    m_cmdClose->setGeometry(912, 12, 73, 28);
    m_cmdClose->setFont(buttonFont);
    m_cmdClose->setAutoDefault(false);

    m_lblWord = addLabel(this, "lblWord", QRect(16, 48, 992, 56), JapaneseFont(FontRole::PGothic, 28));
    m_lblWord->setAlignment(Qt::AlignCenter);
    m_lblWord->setTextFormat(Qt::PlainText);
    m_lblReading = addLabel(this, "lblReading", QRect(16, 106, 992, 32), JapaneseFont(FontRole::PGothic, 18));
    m_lblReading->setAlignment(Qt::AlignCenter);
    m_lblReading->setTextFormat(Qt::RichText);
    m_lblRomaji = addLabel(this, "lblRomaji", QRect(16, 140, 992, 30), JapaneseFont(FontRole::Gothic, 16));
    m_lblRomaji->setAlignment(Qt::AlignCenter);
    m_lblRomaji->setTextFormat(Qt::RichText);
    m_lblProgress = addLabel(this, "lblProgress", QRect(16, 178, 90, 20), buttonFont);
    m_lblResult = addLabel(this, "lblResult", QRect(16, 110, 992, 64), JapaneseFont(FontRole::PGothic, 12));
    m_lblResult->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_lblResult->setWordWrap(true);
    m_lblResult->setTextFormat(Qt::PlainText);
    m_lblNotice = addLabel(this, "lblNotice", QRect(16, 596, 992, 40), buttonFont);
    m_lblNotice->setWordWrap(true);
    m_lblNotice->setTextFormat(Qt::PlainText);
    showPrompt();

    setTabOrder(m_cmbList, m_optHepburn);
    setTabOrder(m_optHepburn, m_optKunrei);
    setTabOrder(m_optKunrei, m_cmdStart);
    setTabOrder(m_cmdStart, m_cmdClose);

    connect(m_cmbList, &QComboBox::activated, this, &frmRomaji::chooseList);
    connect(m_cmdStart, &QPushButton::clicked, this, &frmRomaji::cmdStart_Click);
    connect(m_cmdClose, &QPushButton::clicked, this, [this] {
        endDrill();
        close();
    });
    // A choice that cannot be written is only not remembered for the next start.
    connect(m_optKunrei, &QRadioButton::toggled, this,
        [](bool kunrei) { std::ignore = WriteSetting(StyleSetting, kunrei ? Kunrei : QStringLiteral("hepburn")); });
    // During a drill the focus stays with the holder, whatever was clicked.
    m_focusGuard = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (drillRunning() && now && now != m_holder && now->window() == this)
            m_holder->setFocus(Qt::OtherFocusReason);
    });
    // Every key the learner presses goes down on the picture where it is, whatever it types.
    m_keyPreview = new KeyPreview(
        this,
        [this](const QKeyEvent& event, bool repeat) {
            m_keyboard->pushKeyAt(PictureKeyCode(event));
            keyDown(event, repeat);
        },
        [this](const QKeyEvent& event, bool) { m_keyboard->releaseKeyAt(PictureKeyCode(event)); });
    m_missTimer = new QTimer(this);
    m_missTimer->setSingleShot(true);
    m_missTimer->setInterval(MissShownMs);
    connect(m_missTimer, &QTimer::timeout, this, &frmRomaji::endMissShown);
}

void frmRomaji::showPrompt()
{
    m_lblWord->setText(QStringLiteral("単語の一覧を選んで、始め（Enter）を押してください"));
    m_lblWord->setFont(JapaneseFont(FontRole::PGothic, 16));
    m_lblReading->clear();
    m_lblRomaji->clear();
    m_lblProgress->clear();
}

void frmRomaji::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous() && !m_table)
        loadLists();
}

void frmRomaji::loadLists()
{
    if (const Outcome loaded = SharedKanaTable(m_dataRoot, m_table); !loaded.ok()) {
        m_lblNotice->setText(loaded.errorText);
        m_cmdStart->setEnabled(false);
        return;
    }
    // A choice that cannot be read leaves the first list and the Hepburn style.
    QString style;
    std::ignore = ReadSetting(StyleSetting, QString(), style);
    (style == Kunrei ? m_optKunrei : m_optHepburn)->setChecked(true);
    m_entries = FindWordLists(m_dataRoot);
    for (const WordListEntry& entry : m_entries)
        m_cmbList->addItem(entry.name);
    QString chosen;
    std::ignore = ReadSetting(ListSetting, QString(), chosen);
    int index = 0;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).key() == chosen)
            index = static_cast<int>(i);
    }
    m_cmbList->setCurrentIndex(index);
    chooseList(index);
    m_cmdStart->setFocus(Qt::OtherFocusReason);
}

void frmRomaji::chooseList(int index)
{
    if (!m_table || index < 0 || index >= m_entries.size())
        return;
    const WordListEntry& entry = m_entries.at(index);
    std::ignore = WriteSetting(ListSetting, entry.key());
    m_lblNotice->clear();
    if (entry.kind == WordListEntry::Kind::Weakest) {
        m_words = PooledWords(m_entries, *m_table);
        m_lblNotice->setText(EntryNotice(entry, {}, {}, KanaInput::Romaji, LoadMissRates()));
    } else {
        WordListRead read;
        const Outcome outcome = ReadWordList(entry.path, *m_table, read);
        m_words = read.words;
        if (!outcome.ok())
            m_lblNotice->setText(outcome.errorText);
        else if (read.skipped > 0)
            m_lblNotice->setText(
                QStringLiteral("読みをローマ字にできない %1 行を飛ばしました: %2").arg(read.skipped).arg(entry.path));
    }
    m_cmdStart->setEnabled(!m_words.isEmpty());
}

RomajiStyle frmRomaji::style() const
{
    return m_optKunrei->isChecked() ? RomajiStyle::Kunrei : RomajiStyle::Hepburn;
}

void frmRomaji::cmdStart_Click()
{
    if (drillRunning() || !m_table || m_words.isEmpty())
        return;
    const WordListEntry& entry = m_entries.at(m_cmbList->currentIndex());
    QList<Word> words;
    if (entry.kind == WordListEntry::Kind::Weakest) {
        // Without the history there is nothing to draw the weakest keys by: the learner is told so,
        // rather than given a drill of words at random under that name.
        MissRates rates;
        if (const Outcome loaded = LoadWeakSpots(rates); !loaded.ok()) {
            const QString title = QString::fromLatin1(AppTitle);
            const QString text = QStringLiteral("これまでの記録を読めないため、苦手なかなとキーの言葉を選べません。")
                + CrLf + CrLf + loaded.errorText;
            WriteToStderr(title, text);
            m_messages.show(this, text, title);
            return;
        }
        words = DrawWeakest(m_words, *m_table, style(), rates, *QRandomGenerator::global());
    } else {
        words = DrawDrill(m_words, *QRandomGenerator::global());
    }
    // The drill's time runs from here, where its first word is shown.
    m_drill
        = std::make_unique<RomajiDrill>(*m_table, words, style(), entry.name, m_clock.monotonicMs(), entry.guideKeys);
    for (QWidget* control : std::initializer_list<QWidget*> { m_cmbList, m_optHepburn, m_optKunrei, m_cmdStart })
        control->setEnabled(false);
    m_lblResult->clear();
    m_lblResult->hide();
    m_lblWord->setFont(JapaneseFont(FontRole::PGothic, 28));
    m_holder->setFocus(Qt::OtherFocusReason);
    showWord();
    markNextKey();
}

void frmRomaji::endDrill()
{
    if (!m_drill)
        return;
    m_drill.reset();
    endMissShown();
    for (QWidget* control : std::initializer_list<QWidget*> { m_cmbList, m_optHepburn, m_optKunrei })
        control->setEnabled(true);
    m_cmdStart->setEnabled(!m_words.isEmpty());
    markNextKey();
    m_cmdStart->setFocus(Qt::OtherFocusReason);
}

void frmRomaji::closeEvent(QCloseEvent* event)
{
    // A drill being stored is never cut off; the window can be closed once it is stored.
    if (m_save->saving()) {
        event->ignore();
        return;
    }
    // The window's close box and Alt+F4 close it as 閉じる does, a drill under way dropped unstored;
    // Esc alone only ends the drill (reject).
    endDrill();
    QDialog::closeEvent(event);
}

void frmRomaji::reject()
{
    if (m_save->saving())
        return;
    // Esc ends a drill under way, unfinished and not stored; otherwise it closes the window.
    if (drillRunning()) {
        endDrill();
        showPrompt();
        return;
    }
    QDialog::reject();
}

bool frmRomaji::focusNextPrevChild(bool next)
{
    if (drillRunning())
        return true;
    return QDialog::focusNextPrevChild(next);
}

void frmRomaji::showWord()
{
    const WordJudge& judge = m_drill->judge();
    m_lblWord->setText(m_drill->word().surface);
    QString reading;
    for (int i = 0; i < judge.unitCount(); ++i)
        reading += Coloured(judge.units().at(i), i < judge.completedUnits() ? "#1c5fb0" : "#000000");
    m_lblReading->setText(reading);
    m_lblRomaji->setText(RomajiGuideHtml(judge.typed(), judge.guide(), m_guideMissed));
    m_lblProgress->setText(QStringLiteral("%1 / %2").arg(m_drill->wordIndex() + 1).arg(m_drill->wordCount()));
}

void frmRomaji::finishDrill()
{
    const RomajiResult result = m_drill->result();
    showPrompt();
    m_lblResult->setText(RomajiResultText(result));
    m_lblResult->show();
    // The moment is read once, at the last key: a store that has to be retried keeps it.
    m_save->save(PendingRuns { {}, { m_drill->run(NewRunId(), m_clock.now()) } });
    endDrill();
}

} // namespace keyflow
