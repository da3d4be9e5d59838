// The romaji practice window: its controls, the drill's keys, the result and the storing.
#include "frmromaji.h"

#include "appinfo.h"
#include "clock.h"
#include "cueplayer.h"
#include "drilldraw.h"
#include "fonts.h"
#include "keyboardpicture.h"
#include "keycodes.h"
#include "keypreview.h"
#include "messages.h"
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

#include <algorithm>
#include <tuple>

namespace keyflow {

namespace {
    const QString ListSetting = QStringLiteral("romaji.list");
    const QString StyleSetting = QStringLiteral("romaji.style");
    const QString Kunrei = QStringLiteral("kunrei");

    // The key a typed key stands for: its letter in lower case whatever Shift and Caps Lock say; the
    // character it types for a digit, a mark or the space (Qt gives the character's key: Key_Comma,
    // Key_Exclam, Key_0 …, which are that character's code); a tab, which no spelling holds, for the
    // other keys that type something; 0 for the keys that type nothing (Shift, Caps Lock, the other
    // modifiers, arrows and the like), which are no keys of the drill.
    char DrillKey(int key)
    {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return static_cast<char>('a' + (key - Qt::Key_A));
        if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
            return static_cast<char>(key);
        if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Backspace
            || key == Qt::Key_yen)
            return '\t';
        return 0;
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
        [this](const QKeyEvent& event) {
            m_keyboard->pushKeyAt(PictureKeyCode(event));
            keyDown(event.key(), event.isAutoRepeat());
        },
        [this](const QKeyEvent& event) { m_keyboard->releaseKeyAt(PictureKeyCode(event)); });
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
        m_lblNotice->setText(QStringLiteral("これまでの記録でミスの多いかなとキーを多く含む言葉を選びます。"));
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
    m_drill = std::make_unique<RomajiDrill>(*m_table, words, style(), entry.name, entry.guideKeys);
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

void frmRomaji::keyDown(int key, bool)
{
    if (!drillRunning()) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_cmdStart->isEnabled())
            cmdStart_Click();
        return;
    }
    const char typed = DrillKey(key);
    if (typed == 0 || key == Qt::Key_Escape)
        return;
    const KeyResult verdict = m_drill->press(typed, m_clock.monotonicMs());
    if (verdict == KeyResult::Neutral)
        return;
    if (m_sound)
        PlaySoundCue(m_cues, verdict == KeyResult::Right ? QStringLiteral("start.wav") : QStringLiteral("notify.wav"));
    if (m_drill->finished())
        finishDrill();
    else
        showWord();
    markNextKey();
}

void frmRomaji::showWord()
{
    const WordJudge& judge = m_drill->judge();
    m_lblWord->setText(m_drill->word().surface);
    QString reading;
    for (int i = 0; i < judge.unitCount(); ++i)
        reading += Coloured(judge.units().at(i), i < judge.completedUnits() ? "#1c5fb0" : "#000000");
    m_lblReading->setText(reading);
    m_lblRomaji->setText(Coloured(judge.typed(), "#000000") + Coloured(judge.guide(), "#808080"));
    m_lblProgress->setText(QStringLiteral("%1 / %2").arg(m_drill->wordIndex() + 1).arg(m_drill->wordCount()));
}

void frmRomaji::markNextKey()
{
    // Whatever the guide asks for, on the JIS keyboard the picture shows: a letter, the ー key's
    // hyphen, Shift with 7 for the apostrophe, a sign, a digit, the space bar.
    const char next = drillRunning() ? m_drill->nextKey() : 0;
    const std::optional<JisKey> key = next != 0 ? JisKeyFor(QLatin1Char(next)) : std::nullopt;
    m_keyboard->markNextKey(key ? key->code : 0, key && key->shift);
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
