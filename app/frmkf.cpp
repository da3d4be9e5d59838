/*
 * Builds a typing practice window with a drawn keyboard and runs its drills, its demonstration and
 * its link to the stored records. Load checks the surroundings, sets the frame and opens the
 * database; the first showing then calls Activate, which stores the resting place and caption of
 * the letter boxes for the handlers that restore them. SessionMode steers the rest: StartDrill or
 * cmdDemo_Click leaves ModeChoosing, KeyDown advances CurrentLetter towards LastLetter, and
 * CompleteDrill reports the time and goes back to ModeChoosing. A demonstration takes the same
 * path, with Timer1 posting the keys, and cmdCancel_Click abandons either.
 */
#include "frmkf.h"

#include "appinfo.h"
#include "clock.h"
#include "cueplayer.h"
#include "drill.h"
#include "fonts.h"
#include "frmrecord.h"
#include "guidance.h"
#include "keyboardlayout.h"
#include "keypreview.h"
#include "messages.h"
#include "modfunc.h"
#include "recordstore.h"
#include "runtimefiles.h"
#include "singleinstance.h"
#include "sqliteaccess.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>

namespace keyflow {

namespace {
    const QColor RestingKeyColor(192, 192, 192);
    const QColor White(255, 255, 255);
    const QColor LightYellow(255, 255, 128);
    const QColor DisabledKeyText(96, 96, 96);
    // Pixels a letter box sits below its resting place while its key is held.
    constexpr int PressOffset = 4;
    // Milliseconds between demonstrated letters: 26 letters take 26 * 350 = 9100 ms from the start
    // to the last one.
    constexpr int DemoInterval = 350;
    // An x position far beyond the window's 1024 pixels. The focus holder is moved there rather
    // than hidden, because a hidden widget cannot hold the keyboard focus.
    constexpr int OutOfSight = 10000;
    // The size with the window manager's frame included; fitOuterFrame takes the frame off it to
    // get the client size.
    constexpr QSize OuterSize(1024, 650);
    const QString DesignCaption = QStringLiteral("青葉工房　タッチタイプ練習");
    const QString ChoosePrompt = QStringLiteral("どれか選んでください");

    // A label that reports clicks, as the advice texts need.
    class ClickLabel final : public QLabel {
    public:
        ClickLabel(const QString& text, QWidget* parent)
            : QLabel(text, parent)
        {
        }
        // May stay empty, as it does for Label3; a click then does nothing.
        std::function<void()> onClick;

    protected:
        // A click counts on release, and only with the left button inside the label, so dragging
        // off the text before letting go cancels it.
        void mouseReleaseEvent(QMouseEvent* event) override
        {
            QLabel::mouseReleaseEvent(event);
            if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
                onClick();
        }
    };

    // One of the slanted lines that separate the fingers' key columns.
    class SlantLine final : public QWidget {
    public:
        // Both points are in the parent's coordinates.
        SlantLine(QPoint from, QPoint to, QWidget* parent)
            : QWidget(parent)
            , m_from(from)
            , m_to(to)
        {
            // The lines lie over the key boxes, so mouse events must pass through to what is
            // beneath.
            setAttribute(Qt::WA_TransparentForMouseEvents);
            // A line that slants to the left has its end point left of its start, which gives a
            // negative width until normalized. The extra pixel on the right and bottom keeps the
            // end of the stroke from being clipped.
            setGeometry(QRect(from, to).normalized().adjusted(0, 0, 1, 1));
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.setPen(QPen(Qt::black, 1));
            // Shifts the points into the widget's own coordinates: a point at (300, 200) in a
            // widget placed at (280, 200) is drawn at (20, 0).
            painter.drawLine(m_from - pos(), m_to - pos());
        }

    private:
        QPoint m_from;
        QPoint m_to;
    };

    // Sets the colour in all three groups, so that it stays the same when the window loses
    // activation or the widget is disabled. Line edits paint Base; labels and the window paint
    // Window, and for that they need autoFillBackground.
    void setBackground(QWidget* widget, QPalette::ColorRole role, const QColor& color)
    {
        QPalette palette = widget->palette();
        for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
            palette.setColor(group, role, color);
        widget->setPalette(palette);
    }

    // A key cap with a bar for the home-position mark, drawn without text so that no font is
    // loaded for it.
    QIcon makeIcon()
    {
        QIcon icon;
        for (int size : { 16, 32 }) {
            QPixmap pixmap(size, size);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            // The drawing is laid out on a 16-pixel grid and scaled: at 32 pixels a unit is 2, so
            // the inner cap measures 20 by 18 pixels.
            const qreal unit = size / 16.0;
            painter.setPen(QPen(QColor(64, 64, 64), unit));
            painter.setBrush(QColor(240, 240, 240));
            painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0), 3 * unit, 3 * unit);
            painter.setBrush(QColor(255, 255, 255));
            painter.drawRoundedRect(QRectF(3 * unit, 2.5 * unit, 10 * unit, 9 * unit), 1.5 * unit, 1.5 * unit);
            painter.setPen(QPen(QColor(32, 32, 32), 1.5 * unit, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(6 * unit, 13.5 * unit), QPointF(10 * unit, 13.5 * unit));
            // The painter has to finish before the pixmap is handed to the icon.
            painter.end();
            icon.addPixmap(pixmap);
        }
        return icon;
    }

    // Cuts or pads to exactly two characters: "A" becomes "A " and an empty text becomes two
    // spaces.
    QString twoCharacters(const QString& text)
    {
        return text.left(2).leftJustified(2, u' ');
    }
} // namespace

// Only builds the controls. The checks, the key handling and the database wait for Load.
frmKF::frmKF(const Clock& clock, CuePlayer& cues, MessageService& messages, QWidget* parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_cues(cues)
    , m_messages(messages)
{
    setObjectName(QStringLiteral("frmKF"));
    setWindowTitle(DesignCaption);
    setWindowIcon(makeIcon());
    setAutoFillBackground(true);
    setBackground(this, QPalette::Window, RestingKeyColor);
    setFixedSize(OuterSize);
    buildControls();
}

frmKF::~frmKF() = default;

QPushButton* frmKF::addButton(const char* name, const QString& caption, const QRect& rect)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(rect);
    button->setFont(JapaneseFont(FontRole::PGothic, 9));
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

void frmKF::buildControls()
{
    // The focus holder: it takes the focus away from the letter boxes and is never seen.
    picNothing = new QWidget(this);
    picNothing->setObjectName(QStringLiteral("picNothing"));
    picNothing->setGeometry(1008, 8, 25, 19);
    picNothing->setFocusPolicy(Qt::StrongFocus);

    const auto advice = [this](const char* name, const QString& text, const QRect& rect, bool bold) {
        auto* label = new ClickLabel(text, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(rect);
        label->setFont(JapaneseFont(FontRole::Gothic, 9.75, bold));
        return label;
    };
    // Holds nothing but this, so the copies kept in the click handlers stay valid after
    // buildControls returns.
    const auto show = [this](Guidance which) { m_messages.show(this, GuidanceText(which), GuidanceTitle(which)); };

    auto* expl
        = advice("lblExpl", QStringLiteral("(1)F,Jに人差し指を乗せてください。"), QRect(216, 16, 246, 13), false);
    expl->onClick = [show] { show(Guidance::FingersOnFJ); };
    lblExpl = expl;
    // The second advice line has nothing more to say.
    auto* label3
        = advice("Label3", QStringLiteral("(2)キーボードを見ないで，画面を見ながら，"), QRect(216, 36, 317, 13), true);
    label3->setAutoFillBackground(true);
    setBackground(label3, QPalette::Window, White);
    Label3 = label3;
    auto* label1 = advice("Label1",
        QStringLiteral("(3)Aは左小指で、Bは左人差し指で、CDEは左中指で、FGは左人差し指で…とタイプしていきます。"),
        QRect(216, 56, 616, 13), false);
    label1->onClick = [show] { show(Guidance::ThumbAndLittleFinger); };
    Label1 = label1;
    auto* label2 = advice("Label2", QStringLiteral("タッチタイプできると、コンピュータの操作が楽になります。"),
        QRect(228, 76, 392, 13), false);
    label2->onClick = [show] { show(Guidance::WhyTouchTyping); };
    Label2 = label2;
    auto* label4
        = advice("Label4", QStringLiteral("速くタイプするよりも１０本指全部使ってタイプできることが重要です。"),
            QRect(228, 96, 462, 13), false);
    label4->onClick = [show] { show(Guidance::AllTenFingers); };
    Label4 = label4;

    auto* main = new ClickLabel(ChoosePrompt, this);
    main->setObjectName(QStringLiteral("lblMain"));
    main->setGeometry(404, 128, 133, 15);
    main->setFont(JapaneseFont(FontRole::PGothic, 11.25));
    main->onClick = [show] { show(Guidance::AboutTouchTyping); };
    lblMain = main;
    // The text is already set; this call widens the label where the prompt needs more than the
    // designed 133 pixels.
    setPrompt(ChoosePrompt);

    cmdAP = addButton("cmdAP", QStringLiteral("A～P(&P)"), QRect(248, 148, 73, 28));
    cmdQZ = addButton("cmdQZ", QStringLiteral("Q～Z(&Q)"), QRect(324, 148, 61, 28));
    cmdAZ = addButton("cmdAZ", QStringLiteral("A～Z(&Z)"), QRect(388, 148, 73, 28));
    cmdDemo = addButton("cmdDemo", QStringLiteral("お手本(&D)"), QRect(464, 148, 72, 28));
    cmdCancel = addButton("cmdCancel", QStringLiteral("初期化(&I)"), QRect(540, 148, 65, 28));
    cmdOpenFfmRecord = addButton("cmdOpenFfmRecord", QStringLiteral("記録(&R)"), QRect(872, 0, 53, 28));
    cmdEnd = addButton("cmdEnd", QStringLiteral("終了(&E)"), QRect(928, 0, 53, 28));

    Check1 = new QCheckBox(QStringLiteral("指ごとの区切りの線を表示"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(608, 152, 169, 18);
    Check1->setFont(JapaneseFont(FontRole::Gothic, 9));

    chkSound = new QCheckBox(QStringLiteral("音あり"), this);
    chkSound->setObjectName(QStringLiteral("chkSound"));
    chkSound->setGeometry(784, 152, 61, 18);
    chkSound->setFont(JapaneseFont(FontRole::Gothic, 9));

    lblInput = new QLabel(this);
    lblInput->setObjectName(QStringLiteral("lblInput"));
    lblInput->setGeometry(336, 184, 229, 23);
    lblInput->setFont(JapaneseFont(FontRole::FixedSys, 13.5));
    lblInput->setFrameShape(QFrame::Box);
    lblInput->setLineWidth(1);
    lblInput->setAutoFillBackground(true);
    setBackground(lblInput, QPalette::Window, White);

    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setGeometry(572, 188, 206, 18);
    lblResult->setFont(JapaneseFont(FontRole::PGothic, 9));

    buildKeyboard();

    // Created without an interval and not started; Activate sets the interval and cmdDemo_Click
    // starts it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    // The chain begins at the focus holder, because that is where drills leave the focus. The
    // letter boxes accept focus by click only and so are no Tab stops.
    setTabOrder(picNothing, cmdAP);
    setTabOrder(cmdAP, cmdQZ);
    setTabOrder(cmdQZ, cmdAZ);
    setTabOrder(cmdAZ, cmdDemo);
    setTabOrder(cmdDemo, cmdCancel);
    setTabOrder(cmdCancel, cmdEnd);
    setTabOrder(cmdEnd, Check1);
    setTabOrder(Check1, chkSound);
    setTabOrder(chkSound, cmdOpenFfmRecord);

    // Letters are counted from 1 and both ends are included: 1 to 16 is A to P, 17 to 26 is Q to
    // Z.
    connect(cmdAP, &QPushButton::clicked, this,
        [this] { StartDrill(1, 16, QStringLiteral("A～P(16文字)をタイプしてください")); });
    connect(cmdQZ, &QPushButton::clicked, this,
        [this] { StartDrill(17, 26, QStringLiteral("Q～Z(10文字)をタイプしてください")); });
    connect(
        cmdAZ, &QPushButton::clicked, this, [this] { StartDrill(1, 26, QStringLiteral("A～Zをタイプしてください")); });
    connect(cmdDemo, &QPushButton::clicked, this, &frmKF::cmdDemo_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmKF::cmdCancel_Click);
    connect(cmdOpenFfmRecord, &QPushButton::clicked, this, &frmKF::cmdOpenFfmRecord_Click);
    // Goes through closeEvent, so the button closes the records in the same way as the window's
    // own close control.
    connect(cmdEnd, &QPushButton::clicked, this, &QWidget::close);
    // The clicked signal reports the user's clicks only, not changes made by code; Activate
    // therefore calls Check1_Click itself.
    connect(Check1, &QCheckBox::clicked, this, &frmKF::Check1_Click);
    connect(Timer1, &QTimer::timeout, this, &frmKF::Timer1_Timer);
}

void frmKF::buildKeyboard()
{
    for (const KeyBoxSpec& spec : OtherKeyLayout()) {
        auto* box = new QLineEdit(QString::fromUtf8(spec.caption), this);
        box->setObjectName(QStringLiteral("txtOther_%1").arg(spec.element));
        box->setGeometry(spec.rect);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(JapaneseFont(FontRole::Gothic, 12));
        // These keys are only pictures: disabled, they take neither clicks nor typing.
        box->setEnabled(false);
        box->setFocusPolicy(Qt::NoFocus);
        setBackground(box, QPalette::Base, RestingKeyColor);
        // Drawn in the disabled style, but still readable on the grey.
        QPalette palette = box->palette();
        palette.setColor(QPalette::Disabled, QPalette::Text, DisabledKeyText);
        box->setPalette(palette);
        // The element number is the slot in the array. Activate uses slots 0 to 22 without a null
        // check, so the layout has to fill each of them.
        txtOther[static_cast<size_t>(spec.element)] = box;
    }

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    static_cast<QFrame*>(Shape1)->setFrameShape(QFrame::Box);
    Shape1->setGeometry(SpaceBarRect());

    // Element 0 must be A and element 25 must be Z, since KeyDown and KeyUp find a box by the
    // key's distance from Qt::Key_A.
    for (const KeyBoxSpec& spec : LetterKeyLayout()) {
        auto* box = new QLineEdit(QString::fromUtf8(spec.caption), this);
        box->setObjectName(QStringLiteral("txtKey_%1").arg(spec.element));
        box->setGeometry(spec.rect);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(JapaneseFont(FontRole::Gothic, 15));
        box->setFocusPolicy(Qt::ClickFocus);
        box->setContextMenuPolicy(Qt::NoContextMenu);
        setBackground(box, QPalette::Base, RestingKeyColor);
        // Lets eventFilter pass the focus on as soon as a click gives it to the box.
        box->installEventFilter(this);
        const int index = spec.element;
        // Connected after the constructor has put the caption in, so the caption itself does not
        // set off txtKey_Change while KeyRestText is still unfilled.
        connect(box, &QLineEdit::textChanged, this, [this, index] { txtKey_Change(index); });
        txtKey[static_cast<size_t>(index)] = box;
    }

    for (const LineSpec& spec : FingerLineLayout()) {
        // Created after the key boxes, so the lines are stacked above them.
        auto* line = new SlantLine(spec.from, spec.to, this);
        line->setObjectName(QStringLiteral("Line1_%1").arg(spec.element));
        Line1[static_cast<size_t>(spec.element)] = line;
    }
    for (const FingerLabelSpec& spec : FingerLabelLayout()) {
        auto* label = new QLabel(QString::fromUtf8(spec.caption), this);
        label->setObjectName(QStringLiteral("lblFingerDisp_%1").arg(spec.element));
        label->setGeometry(spec.left, FingerLabelTop, 25, 13);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(JapaneseFont(FontRole::Gothic, 9));
        lblFingerDisp[static_cast<size_t>(spec.element)] = label;
    }
}

// ---- Start-up and shutdown ----

void frmKF::Load()
{
    // The order matters: the instance and the db folder are checked before OpenDatabase opens a
    // file in that folder.
    StartupChecks();
    SetUpFrame();
    OpenDatabase();
}

void frmKF::StartupChecks()
{
    // Kept in a member rather than a local, so that the object lives on after the check, for as
    // long as the window.
    m_instance = std::make_unique<SingleInstance>(QCoreApplication::applicationFilePath());
    if (!m_instance->acquire())
        MessageAndEnd(QStringLiteral("このプログラムは多重起動できません。"));
    VerifyRuntimeFiles(ProgramFolder());
    ChkFolders(QStringLiteral("db"));
}

void frmKF::ChkFolders(const QString& pLstFld)
{
    // Splitting an empty text would still give one empty name, and the loop would then check
    // DataRoot itself.
    if (pLstFld.isEmpty())
        return;
    // Names are taken as written, without trimming: "db,log" checks two folders, while "db, log"
    // would look for one whose name starts with a space.
    for (const QString& name : pLstFld.split(u',')) {
        const QString path = DataRoot() + PathSeparator + name;
        if (!FolderExists(path)) {
            MessageAndEnd(
                QStringLiteral("次のフォルダが存在しません。\r\n次のフォルダを作成してください。\r\n\r\n　") + path);
        }
    }
}

void frmKF::SetUpFrame()
{
    // Appends to the present title, so this must run only once; versions 1, 2 and 3 add a text
    // ending in ".exe Ver1.2.3".
    setWindowTitle(windowTitle() + u' ' + QString::fromLatin1(AppTitle) + QStringLiteral(".exe Ver")
        + QString::number(AppVersionMajor) + u'.' + QString::number(AppVersionMinor) + u'.'
        + QString::number(AppVersionRevision));
    // Both colours are white, so during a drill the awaited letter stands out by its bold type
    // alone.
    NormalKeyColor = White;
    TargetKeyColor = White;
    setFixedSize(OuterSize);
    moveToTopCentre();
    // A second preview would report every key twice, and one press could then count for two
    // letters.
    if (!m_keyPreview) {
        m_keyPreview = new KeyPreview(
            this, [this](int key) { KeyDown(key); }, [this](int key) { KeyUp(key); });
    }
}

void frmKF::OpenDatabase()
{
    // Zero means success. The libraries have to be loaded before OpenPracticeDb uses them.
    if (LoadSqliteLibraries(QString()) != 0)
        SilentEnd(QStringLiteral("SQLiteのライブラリを読み込めません: ") + ProgramFolder()
            + QStringLiteral("/libsqlite3.so.0"));
    OpenPracticeDb(DataRoot() + QStringLiteral("/db/kf.sqlite3"));
}

void frmKF::closeEvent(QCloseEvent* event)
{
    // The program ends with its window; the records are closed first.
    event->accept();
    ClosePracticeDb();
    EndProgram(0);
}

void frmKF::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events can come again, for instance after the window was hidden. Only the first one
    // activates, since Activate would abandon a drill under way.
    if (!m_activatedOnce) {
        m_activatedOnce = true;
        Activate();
        // The window manager adds its frame after the window is mapped; the outer size is then
        // set to the designed one.
        QTimer::singleShot(0, this, &frmKF::fitOuterFrame);
        // A second try, for a frame that was not there yet at the first. If the size already fits,
        // the window is only moved to its place again.
        QTimer::singleShot(250, this, &frmKF::fitOuterFrame);
    }
}

void frmKF::moveToTopCentre()
{
    // A screen narrower than the window leaves its left edge off the screen by half the difference.
    const QScreen* screen = isVisible() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // On a 1920-pixel screen the left edge is (1920 - 1024) * 0.5 = 448; on an 800-pixel one it is
    // -112. Adding area.x() keeps the window on its own screen where several lie side by side.
    move(area.x() + static_cast<int>((area.width() - OuterSize.width()) * 0.5f), area.y());
}

void frmKF::fitOuterFrame()
{
    const QSize frame = frameGeometry().size() - size();
    // A zero difference means that no frame has been added yet, or that there is none; the size
    // then stays as it is.
    if (frame == QSize(0, 0) || frame.width() < 0 || frame.height() < 0)
        return;
    // With a frame that adds 10 by 35 pixels, the client area becomes 1014 by 615.
    const QSize client = OuterSize - frame;
    if (client != size())
        setFixedSize(client);
    moveToTopCentre();
}

// ---- Activation and the guards of the letter boxes ----

void frmKF::Activate()
{
    // A drill or demonstration under way when the records window closes is abandoned, so that the
    // learner is never left without the drill buttons.
    if (SessionMode == ModeTyping || SessionMode == ModeDemo || cmdAP->isHidden())
        cmdCancel_Click();

    SessionMode = ModeChoosing;
    Timer1->setInterval(DemoInterval);
    Timer1->stop();
    lblInput->hide();
    // Only moved, not hidden, so it can still receive the focus.
    picNothing->move(OutOfSight, picNothing->y());
    // Counted from A as 0, these are F and J, whose underline stands for the marks on the home
    // keys.
    for (int i : { 5, 9 }) {
        QFont font = txtKey[static_cast<size_t>(i)]->font();
        font.setUnderline(true);
        txtKey[static_cast<size_t>(i)]->setFont(font);
    }
    for (size_t i = 0; i < txtKey.size(); ++i) {
        QLineEdit* box = txtKey[i];
        // KeyDown and KeyUp place the box by this value, so it has to be stored before the first
        // key arrives.
        KeyRestTop[i] = static_cast<qint16>(box->y());
        box->setFocusPolicy(Qt::ClickFocus);
        // Keeps an input method from composing text in the boxes.
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        box->setCursor(Qt::ArrowCursor);
        QFont font = box->font();
        font.setFamily(FontFamily(FontRole::Gothic));
        font.setPointSizeF(15);
        box->setFont(font);
        setBackground(box, QPalette::Base, RestingKeyColor);
        // txtKey_Change puts this text back whenever the box's content changes.
        KeyRestText[i] = twoCharacters(box->text());
    }
    for (size_t i = 0; i <= 22; ++i) {
        QLineEdit* box = txtOther[i];
        box->setFocusPolicy(Qt::NoFocus);
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        box->setCursor(Qt::ArrowCursor);
        box->setFont(JapaneseFont(FontRole::Gothic, 12));
        setBackground(box, QPalette::Base, RestingKeyColor);
    }
    // The finger guide follows the tick of its check box at every activation.
    Check1_Click();
    // Space now starts the A to P drill without the mouse.
    cmdAP->setFocus(Qt::OtherFocusReason);
}

void frmKF::Check1_Click()
{
    const bool visible = Check1->isChecked();
    for (QWidget* line : Line1)
        line->setVisible(visible);
    for (QLabel* label : lblFingerDisp)
        label->setVisible(visible);
}

void frmKF::txtKey_Change(int index)
{
    const auto i = static_cast<size_t>(index);
    // Setting the text raises textChanged again, but the second call sets an equal text, which
    // raises no signal, so the recursion ends there. For example "Ax" becomes "A ", and "A "
    // stays.
    txtKey[i]->setText(KeyRestText[i]);
    picNothing->setFocus(Qt::OtherFocusReason);
}

bool frmKF::eventFilter(QObject* watched, QEvent* event)
{
    // A letter box never keeps the focus: it would show a caret and take typed letters.
    if (event->type() == QEvent::FocusIn && watched != picNothing)
        picNothing->setFocus(Qt::OtherFocusReason);
    // The base class returns false, so the box still receives the event; the filter only moves the
    // focus.
    return QWidget::eventFilter(watched, event);
}

// ---- Drills ----

void frmKF::setPrompt(const QString& text)
{
    // The prompt line grows to the right with its text, so that no prompt is cut off.
    lblMain->setText(text);
    // Never narrower than the designed 133 pixels, even for the empty prompt of a demonstration.
    lblMain->resize(std::max(133, lblMain->sizeHint().width()), 15);
}

// Any value but 0 shows the buttons. Cancel, records and end are not touched and stay usable
// during a drill.
void frmKF::SetDrillButtonsVisible(qint16 visible)
{
    for (QPushButton* button : { cmdAP, cmdQZ, cmdAZ, cmdDemo })
        button->setVisible(visible != 0);
}

void frmKF::setKeyBackground(int index, const QColor& color)
{
    setBackground(txtKey[static_cast<size_t>(index)], QPalette::Base, color);
}

void frmKF::setKeyBold(int index, bool bold)
{
    QLineEdit* box = txtKey[static_cast<size_t>(index)];
    QFont font = box->font();
    font.setBold(bold);
    box->setFont(font);
}

void frmKF::StartDrill(qint16 first, qint16 last, const QString& prompt)
{
    // Only one drill or demonstration runs at a time; the call is ignored until the mode is back
    // to choosing.
    if (SessionMode != ModeChoosing)
        return;
    SetDrillButtonsVisible(0);
    setPrompt(prompt);
    lblInput->clear();
    lblInput->show();
    lblResult->clear();
    // Letters count from 1 and boxes from 0, hence the n - 1 below: for A to P, letters 1 to 16
    // light boxes 0 to 15. StartSeconds is not set here but at the first correct key.
    FirstLetter = first;
    CurrentLetter = first;
    LastLetter = last;
    for (int n = FirstLetter; n <= LastLetter; ++n)
        setKeyBackground(n - 1, NormalKeyColor);
    setKeyBold(CurrentLetter - 1, true);
    setKeyBackground(CurrentLetter - 1, TargetKeyColor);
    SessionMode = ModeTyping;
    setBackground(lblInput, QPalette::Window, White);
    // Space or Enter typed during the drill must not press a visible button.
    picNothing->setFocus(Qt::OtherFocusReason);
}

void frmKF::cmdCancel_Click()
{
    SetDrillButtonsVisible(1);
    Timer1->stop();
    DemoLetter = 0;
    lblInput->clear();
    lblInput->hide();
    lblResult->clear();
    setPrompt(ChoosePrompt);
    // A key event the timer has already posted may still arrive; in this mode KeyDown moves the
    // box and does nothing more.
    SessionMode = ModeChoosing;
    // Resets all the boxes, not just the range of the drill, so it works whatever FirstLetter and
    // LastLetter hold.
    for (int i = 0; i < LetterCount; ++i) {
        setKeyBackground(i, RestingKeyColor);
        setKeyBold(i, false);
    }
}

// ---- Keys ----

void frmKF::KeyDown(int keyCode)
{
    // The box follows the key in every mode, even when no drill is running.
    if (keyCode >= Qt::Key_A && keyCode <= Qt::Key_Z) {
        const auto i = static_cast<size_t>(keyCode - Qt::Key_A);
        // Measured from the stored resting top, not from the present position, so a repeating key
        // does not sink the box further each time.
        txtKey[i]->move(txtKey[i]->x(), KeyRestTop[i] + PressOffset);
    }
    if (SessionMode != ModeTyping && SessionMode != ModeDemo)
        return;

    // In a demonstration Timer1_Timer plays the sound, so it must not be played here as well.
    const bool cues = chkSound->isChecked() && SessionMode == ModeTyping;
    // Letter 1 plus 64 is 65, the code of Qt::Key_A, and 26 gives 90, Qt::Key_Z. Any other key is
    // a miss: it changes no drill state, and the same letter is still awaited.
    if (keyCode != CurrentLetter + 64) {
        if (cues)
            PlaySoundCue(m_cues, QStringLiteral("notify.wav"));
        return;
    }
    if (cues)
        PlaySoundCue(m_cues, QStringLiteral("start.wav"));
    setKeyBackground(CurrentLetter - 1, RestingKeyColor);
    setKeyBold(CurrentLetter - 1, false);
    // Letter 3 adds u'A' + 2, a C. This has to come before CurrentLetter moves on.
    lblInput->setText(lblInput->text() + QChar(u'A' + CurrentLetter - 1));
    // The time runs from the first correct key, not from the button, so thinking before the first
    // letter costs nothing.
    if (CurrentLetter == FirstLetter)
        StartSeconds = WholeSeconds(m_clock.secondsSinceMidnight());
    // After the last letter this is one past the end, for example 17 after P, and the drill is
    // complete.
    ++CurrentLetter;
    if (CurrentLetter <= LastLetter) {
        setKeyBold(CurrentLetter - 1, true);
        setKeyBackground(CurrentLetter - 1, TargetKeyColor);
        return;
    }
    CompleteDrill();
}

void frmKF::CompleteDrill()
{
    setBackground(lblInput, QPalette::Window, LightYellow);
    const qint32 EndSeconds = WholeSeconds(m_clock.secondsSinceMidnight());
    const qint32 ElapsedSeconds = ElapsedBetween(StartSeconds, EndSeconds);
    setPrompt(ChoosePrompt);
    lblResult->setText(ResultText(ElapsedSeconds));
    // Must run while SessionMode still tells a drill from a demonstration, as must the grade
    // below.
    StoreFinishedRun(ElapsedSeconds);
    // Only 1 + 26 gives 27 among the ranges in use, so only the full alphabet is graded. A
    // demonstration has the same sum, which is why the mode is tested too.
    const QString grade
        = (SessionMode == ModeTyping && FirstLetter + LastLetter == 27) ? GradeFor(ElapsedSeconds) : QString();
    lblResult->setText(lblResult->text() + grade);
    SessionMode = ModeChoosing;
    // The buttons have to be visible again before one of them can take the focus.
    SetDrillButtonsVisible(1);
    // The sum identifies the drill: 1 + 16 = 17, 1 + 26 = 27 and 17 + 26 = 43. Focusing the button
    // just used lets Space repeat the drill; a demonstration ends on the A to Z button.
    switch (FirstLetter + LastLetter) {
    case 17:
        cmdAP->setFocus(Qt::OtherFocusReason);
        break;
    case 27:
        cmdAZ->setFocus(Qt::OtherFocusReason);
        break;
    case 43:
        cmdQZ->setFocus(Qt::OtherFocusReason);
        break;
    default:
        break;
    }
}

void frmKF::StoreFinishedRun(qint32 elapsedSeconds)
{
    // Demonstrations are shown, never stored.
    if (SessionMode == ModeDemo)
        return;
    // Called on completion, so the time stored is that of the run's end, not its start.
    AddPracticeRecord(m_clock.now(), TargetText(FirstLetter, LastLetter), elapsedSeconds);
}

// Does not depend on the mode, so a key still held when the drill ends also returns to its place.
void frmKF::KeyUp(int keyCode)
{
    if (keyCode >= Qt::Key_A && keyCode <= Qt::Key_Z) {
        const auto i = static_cast<size_t>(keyCode - Qt::Key_A);
        txtKey[i]->move(txtKey[i]->x(), KeyRestTop[i]);
    }
}

// ---- Demonstration ----

void frmKF::cmdDemo_Click()
{
    if (SessionMode != ModeChoosing)
        return;
    SetDrillButtonsVisible(0);
    FirstLetter = 1;
    LastLetter = 26;
    setPrompt(QString());
    lblInput->clear();
    lblInput->show();
    lblResult->clear();
    CurrentLetter = FirstLetter;
    for (int n = FirstLetter; n <= LastLetter; ++n)
        setKeyBackground(n - 1, NormalKeyColor);
    setKeyBold(CurrentLetter - 1, true);
    setKeyBackground(CurrentLetter - 1, TargetKeyColor);
    SessionMode = ModeDemo;
    // The first tick can come only once control is back in the event loop, so DemoLetter is zero
    // by then.
    Timer1->start();
    DemoLetter = 0;
    setBackground(lblInput, QPalette::Window, White);
    // InjectKey sends keys to the focused widget of this window, so the demonstration needs the
    // focus to be here once its button is hidden.
    picNothing->setFocus(Qt::OtherFocusReason);
}

void frmKF::Timer1_Timer()
{
    if (DemoLetter < 26) {
        // Raised before use, so the first tick types letter 1.
        ++DemoLetter;
        InjectKey(QEvent::KeyPress, DemoLetter);
        if (chkSound->isChecked())
            PlaySoundCue(m_cues, QStringLiteral("start.wav"));
        // Posted events keep their order, so the press is handled before the release although both
        // come from one tick.
        InjectKey(QEvent::KeyRelease, DemoLetter);
        return;
    }
    // Reached one tick after the letter Z, whose key event has by then normally completed the run
    // through KeyDown.
    DemoLetter = 0;
    Timer1->stop();
    // A drill the learner started since the demonstration completed is left running.
    if (SessionMode == ModeDemo)
        SessionMode = ModeChoosing;
}

void frmKF::InjectKey(QEvent::Type type, int letter)
{
    // The key arrives like a typed one, after the tick, at the widget with the keyboard focus;
    // it is typed only into this window, never into another one.
    QWidget* target = QApplication::focusWidget();
    // While the records window has the focus, or no widget of the program has it, nothing is
    // posted.
    if (!target || target->window() != this)
        return;
    const auto key = static_cast<Qt::Key>(Qt::Key_A + letter - 1);
    // The event queue takes ownership of the event and deletes it after delivery. Letter 1 is sent
    // as Qt::Key_A with the text "a".
    QCoreApplication::postEvent(target, new QKeyEvent(type, key, Qt::NoModifier, QString(QChar(u'a' + letter - 1))));
}

// ---- Records ----

void frmKF::cmdOpenFfmRecord_Click()
{
    {
        // The inner block destroys the records window before Activate runs.
        frmRecord record(m_clock, this);
        record.setWindowModality(Qt::ApplicationModal);
        // Centred over this window, top edges level; both windows carry the same frame.
        const QRect outer = frameGeometry();
        // The records window is not shown yet and has no measurable frame, so this window's frame
        // width stands in for it.
        const int frameWidth = outer.width() - width();
        const double difference = outer.width() - (record.width() + frameWidth);
        // With an outer width of 1034, a frame of 10 and a records window of 800, the difference
        // is 224 and the left edge moves 112 to the right. A wider records window gives a negative
        // shift.
        const int left = outer.x() + static_cast<int>(std::nearbyint(difference)) / 2;
        record.move(left, outer.y());
        // Returns only when the records window is closed; timers keep running meanwhile.
        record.exec();
    }
    Activate();
}

} // namespace keyflow
