// The romaji practice window: its controls, the lists and texts it offers, and the learner's choices.
#include "frmromaji.h"

#include "drillline.h"
#include "fonts.h"
#include "keyboardpicture.h"
#include "keycodes.h"
#include "keypreview.h"
#include "romajiguide.h"
#include "romajiwindow.h"
#include "savesequence.h"
#include "settings.h"
#include "textpreparer.h"
#include "timedtest.h"
#include "widgetcolor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>

#include <tuple>

namespace keyflow {

namespace {
    const QString StyleSetting = QStringLiteral("romaji.style");
    const QString TestSetting = QStringLiteral("romaji.test");
    const QString Kunrei = QStringLiteral("kunrei");

    QLabel* addLabel(QWidget* parent, const char* name, const QRect& rect, const QFont& font)
    {
        auto* label = new QLabel(parent);
        label->setObjectName(QLatin1String(name));
        label->setGeometry(rect);
        label->setFont(font);
        return label;
    }

    QPushButton* addButton(QWidget* parent, const char* name, const QString& caption, const QFont& font)
    {
        auto* button = new QPushButton(caption, parent);
        button->setObjectName(QLatin1String(name));
        button->setFont(font);
        button->setAutoDefault(false);
        return button;
    }

    DrillLine* addLine(QWidget* parent, const char* name, const QRect& rect, const QFont& font)
    {
        auto* line = new DrillLine(parent);
        line->setObjectName(QLatin1String(name));
        line->setGeometry(rect);
        line->setFont(font);
        return line;
    }

    // A button as wide as its caption wants, at least `least`.
    void Place(QWidget* widget, int x, int y, int least, int height)
    {
        widget->setGeometry(x, y, std::max(least, widget->sizeHint().width()), height);
    }
} // namespace

frmRomaji::frmRomaji(const Clock& clock, CuePlayer& cues, MessageService& messages, const QString& dataRoot, bool sound,
    QWidget* parent, OpenReader openReader)
    : QDialog(parent)
    , m_clock(clock)
    , m_cues(cues)
    , m_messages(messages)
    , m_dataRoot(dataRoot)
    , m_sound(sound)
    , m_openReader(openReader ? std::move(openReader) : ProgramReader())
{
    buildControls();
    m_save = std::make_unique<SaveSequence>(*this, m_messages, [this] { m_keyboard->releaseAllKeys(); });
}

frmRomaji::~frmRomaji()
{
    // The widgets destroyed after this body still move the focus, and the window losing the keyboard
    // as it goes still reaches the key preview: neither the guard nor the preview may see a window
    // that is no longer one.
    disconnect(m_focusGuard);
    delete m_keyPreview;
    m_keyPreview = nullptr;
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

    m_lblList = addLabel(this, "lblList", QRect(), buttonFont);
    m_lblList->setText(QStringLiteral("一覧(&L)"));
    m_cmbList = new QComboBox(this);
    m_cmbList->setObjectName(QStringLiteral("cmbList"));
    m_cmbList->setFont(buttonFont);
    m_lblList->setBuddy(m_cmbList);
    m_cmdReadings = addButton(this, "cmdReadings", QStringLiteral("読みの確認(&Y)"), buttonFont);
    m_cmdReadings->setEnabled(false);
    m_cmdAddText = addButton(this, "cmdAddText", QStringLiteral("文章を追加(&T)"), buttonFont);

    // How the kana are typed; the style is romaji input's alone.
    m_optRomaji = new QRadioButton(QStringLiteral("ローマ字入力(&O)"), this);
    m_optRomaji->setObjectName(QStringLiteral("optRomaji"));
    m_optRomaji->setFont(buttonFont);
    m_optKana = new QRadioButton(QStringLiteral("かな入力(&A)"), this);
    m_optKana->setObjectName(QStringLiteral("optKana"));
    m_optKana->setFont(buttonFont);
    auto* inputs = new QButtonGroup(this);
    inputs->addButton(m_optRomaji);
    inputs->addButton(m_optKana);
    m_optRomaji->setChecked(true);

    m_optHepburn = new QRadioButton(QStringLiteral("ヘボン式(&H)"), this);
    m_optHepburn->setObjectName(QStringLiteral("optHepburn"));
    m_optHepburn->setFont(buttonFont);
    m_optKunrei = new QRadioButton(QStringLiteral("訓令式(&K)"), this);
    m_optKunrei->setObjectName(QStringLiteral("optKunrei"));
    m_optKunrei->setFont(buttonFont);
    auto* styles = new QButtonGroup(this);
    styles->addButton(m_optHepburn);
    styles->addButton(m_optKunrei);
    m_optHepburn->setChecked(true);

    m_lblTime = addLabel(this, "lblTime", QRect(), buttonFont);
    m_lblTime->setText(QStringLiteral("テスト(&M)"));
    m_cmbTime = new QComboBox(this);
    m_cmbTime->setObjectName(QStringLiteral("cmbTime"));
    m_cmbTime->setFont(buttonFont);
    for (const int seconds : TestLengths)
        m_cmbTime->addItem(TestLengthName(seconds), seconds);
    m_lblTime->setBuddy(m_cmbTime);
    m_cmdStart = addButton(this, "cmdStart", QStringLiteral("始め(&S)"), buttonFont);
    m_cmdClose = addButton(this, "cmdClose", QStringLiteral("閉じる(&C)"), buttonFont);

    m_lblWord = addLine(this, "lblWord", QRect(16, 64, 992, 46), JapaneseFont(FontRole::PGothic, 28));
    m_lblReading = addLine(this, "lblReading", QRect(16, 110, 992, 30), JapaneseFont(FontRole::PGothic, 18));
    m_lblReading->setColours(GuideTypedColor, GuideRestColor);
    m_lblRomaji = addLine(this, "lblRomaji", QRect(16, 140, 992, 28), JapaneseFont(FontRole::Gothic, 16));
    m_lblRomaji->setColours(GuideTypedColor, GuideRestColor);
    m_lblRomaji->setMissColour(GuideMissColor);
    m_lblNext = addLabel(this, "lblNext", QRect(120, 170, 784, 22), JapaneseFont(FontRole::PGothic, 13));
    m_lblNext->setAlignment(Qt::AlignCenter);
    m_lblNext->setTextFormat(Qt::PlainText);
    SetBackground(m_lblNext, QPalette::WindowText, NextEntryColour);
    m_lblProgress = addLabel(this, "lblProgress", QRect(16, 172, 100, 20), buttonFont);
    m_lblProgress->setTextFormat(Qt::PlainText);
    m_lblResult = addLabel(this, "lblResult", QRect(16, 110, 992, 84), JapaneseFont(FontRole::PGothic, 12));
    m_lblResult->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_lblResult->setWordWrap(true);
    m_lblResult->setTextFormat(Qt::PlainText);
    m_lblNotice = addLabel(this, "lblNotice", QRect(16, 596, 992, 40), buttonFont);
    m_lblNotice->setWordWrap(true);
    m_lblNotice->setTextFormat(Qt::PlainText);
    placeControls();
    showPrompt();

    setTabOrder(m_cmbList, m_cmdReadings);
    setTabOrder(m_cmdReadings, m_cmdAddText);
    setTabOrder(m_cmdAddText, m_optRomaji);
    setTabOrder(m_optRomaji, m_optKana);
    setTabOrder(m_optKana, m_optHepburn);
    setTabOrder(m_optHepburn, m_optKunrei);
    setTabOrder(m_optKunrei, m_cmbTime);
    setTabOrder(m_cmbTime, m_cmdStart);
    setTabOrder(m_cmdStart, m_cmdClose);

    m_preparer = new TextPreparer(m_openReader, this);
    connect(m_preparer, &TextPreparer::prepared, this, &frmRomaji::textPrepared);
    connect(m_preparer, &TextPreparer::progress, this, &frmRomaji::showPreparing);
    m_progressDelay = new QTimer(this);
    m_progressDelay->setSingleShot(true);
    m_progressDelay->setInterval(ProgressDelayMs);
    connect(m_progressDelay, &QTimer::timeout, this, [this] { showPreparing(0, 0); });
    m_ticker = new QTimer(this);
    m_ticker->setInterval(100);
    connect(m_ticker, &QTimer::timeout, this, &frmRomaji::tick);

    connect(m_cmbList, &QComboBox::activated, this, [this](int index) { chooseList(index, true); });
    connect(m_cmdReadings, &QPushButton::clicked, this, &frmRomaji::cmdReadings_Click);
    connect(m_cmdAddText, &QPushButton::clicked, this, &frmRomaji::cmdAddText_Click);
    connect(m_cmdStart, &QPushButton::clicked, this, &frmRomaji::cmdStart_Click);
    connect(m_cmdClose, &QPushButton::clicked, this, [this] {
        endDrill();
        close();
    });
    connect(m_optKana, &QRadioButton::toggled, this, [this](bool kana) {
        if (kana != (m_input == KanaInput::Kana))
            chooseInput(kana ? KanaInput::Kana : KanaInput::Romaji, true);
    });
    // A choice that cannot be written is only not remembered for the next start.
    connect(m_optKunrei, &QRadioButton::toggled, this,
        [](bool kunrei) { std::ignore = WriteSetting(StyleSetting, kunrei ? Kunrei : QStringLiteral("hepburn")); });
    connect(m_cmbTime, &QComboBox::activated, this,
        [this] { std::ignore = WriteSetting(TestSetting, QString::number(testSeconds())); });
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
        [this](const QKeyEvent& event, bool) { m_keyboard->releaseKeyAt(PictureKeyCode(event)); },
        // Releases that go to another window never come here: no key stays down.
        [this] { m_keyboard->releaseAllKeys(); });
    m_missTimer = new QTimer(this);
    m_missTimer->setSingleShot(true);
    m_missTimer->setInterval(MissShownMs);
    connect(m_missTimer, &QTimer::timeout, this, &frmRomaji::endMissShown);
}

// Two rows above the drill: what is typed (the list or text, its readings, a new text) on the left
// and how long (a test's length, 始め) on the right of the first; how it is typed on the second: the
// input, and in romaji input the style.
void frmRomaji::placeControls()
{
    constexpr int Top = 10;
    constexpr int Height = 28;
    m_lblList->adjustSize();
    m_lblList->move(16, Top + (Height - m_lblList->height()) / 2);
    m_cmbList->setGeometry(m_lblList->geometry().right() + 8, Top, 280, Height);
    Place(m_cmdReadings, m_cmbList->geometry().right() + 8, Top, 96, Height);
    Place(m_cmdAddText, m_cmdReadings->geometry().right() + 6, Top, 96, Height);

    m_cmdClose->setGeometry(912, Top, 73, Height);
    m_cmdStart->setGeometry(m_cmdClose->x() - 16 - 73, Top, 73, Height);
    const int timeWidth = std::max(72, m_cmbTime->sizeHint().width());
    m_cmbTime->setGeometry(m_cmdStart->x() - 8 - timeWidth, Top, timeWidth, Height);
    m_lblTime->adjustSize();
    m_lblTime->move(m_cmbTime->x() - 6 - m_lblTime->width(), Top + (Height - m_lblTime->height()) / 2);

    constexpr int Second = 42;
    m_optRomaji->setGeometry(16, Second, m_optRomaji->sizeHint().width(), 20);
    m_optKana->setGeometry(m_optRomaji->geometry().right() + 12, Second, m_optKana->sizeHint().width(), 20);
    m_optHepburn->setGeometry(m_optKana->geometry().right() + 32, Second, m_optHepburn->sizeHint().width(), 20);
    m_optKunrei->setGeometry(m_optHepburn->geometry().right() + 12, Second, m_optKunrei->sizeHint().width(), 20);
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
    // Without the layout there is no kana input; the learner is told so where it was chosen.
    const Outcome layout = SharedKanaLayout(m_dataRoot, m_layout);
    m_optKana->setEnabled(m_layout != nullptr);
    // A choice that cannot be read leaves romaji input, the first list, the Hepburn style and no test.
    QString input;
    std::ignore = ReadSetting(InputSettingName, QString(), input);
    QString style;
    std::ignore = ReadSetting(StyleSetting, QString(), style);
    (style == Kunrei ? m_optKunrei : m_optHepburn)->setChecked(true);
    QString test;
    std::ignore = ReadSetting(TestSetting, QString(), test);
    readMissingKanaSetting();
    m_cmbTime->setCurrentIndex(std::max(0, m_cmbTime->findData(ParseTestLength(test))));
    const bool kana = KanaInputNamed(input) == KanaInput::Kana;
    chooseInput(kana ? KanaInput::Kana : KanaInput::Romaji, false);
    if (kana && !layout.ok())
        m_lblNotice->setText(layout.errorText);
    m_cmdStart->setFocus(Qt::OtherFocusReason);
}

void frmRomaji::showLists(const QString& chosenKey, bool byLearner)
{
    // Each input has its lists: kana input's row drills first.
    m_entries = FindWordLists(m_dataRoot, m_input);
    m_cmbList->clear();
    int index = 0;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        m_cmbList->addItem(m_entries.at(i).label());
        if (m_entries.at(i).key() == chosenKey)
            index = static_cast<int>(i);
    }
    m_cmbList->setCurrentIndex(index);
    chooseList(index, byLearner);
}

const WordListEntry* frmRomaji::chosenEntry() const
{
    const int index = m_cmbList->currentIndex();
    return index >= 0 && index < m_entries.size() ? &m_entries.at(index) : nullptr;
}

bool frmRomaji::canStart() const
{
    const WordListEntry* entry = chosenEntry();
    if (!m_table || !entry || drillRunning())
        return false;
    if (entry->kind == WordListEntry::Kind::Text)
        return m_text.ready && m_text.path == entry->path && m_text.typable > 0;
    return !m_words.isEmpty();
}

void frmRomaji::setChoosing(bool choosing)
{
    for (QWidget* control :
        std::initializer_list<QWidget*> { m_cmbList, m_cmdAddText, m_optRomaji, m_optHepburn, m_optKunrei, m_cmbTime })
        control->setEnabled(choosing);
    m_optKana->setEnabled(choosing && m_layout);
    m_cmdReadings->setEnabled(choosing && m_text.ready && m_text.prepared.error.isEmpty());
    m_cmdStart->setEnabled(choosing && canStart());
}

RomajiStyle frmRomaji::style() const
{
    return m_optKunrei->isChecked() ? RomajiStyle::Kunrei : RomajiStyle::Hepburn;
}

int frmRomaji::testSeconds() const
{
    return m_cmbTime->currentData().toInt();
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
    // Esc ends a drill or a test under way, unfinished and not stored; otherwise it closes the window.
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

} // namespace keyflow
