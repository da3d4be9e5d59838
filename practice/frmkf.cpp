// The practice window's controls, built from the layout tables.
#include "frmkf.h"

#include "cueplayer.h"
#include "drill.h"
#include "fonts.h"
#include "frmkfstyle.h"
#include "guidance.h"
#include "keyboardpicture.h"
#include "keypreview.h"
#include "savesequence.h"
#include "widgetcolor.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace keyflow {

using namespace practice;

namespace {
    // A label that reports clicks, as the advice texts need.
    class ClickLabel final : public QLabel {
    public:
        ClickLabel(const QString& text, QWidget* parent)
            : QLabel(text, parent)
        {
        }
        std::function<void()> onClick;

    protected:
        void mouseReleaseEvent(QMouseEvent* event) override
        {
            QLabel::mouseReleaseEvent(event);
            if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
                onClick();
        }
    };

    // The widest result text: the time and the longest grade.
    QString widestResult(const QFont& font)
    {
        const QFontMetricsF metrics(font);
        QString widest;
        for (int seconds = 0; seconds <= 16; ++seconds) {
            const QString text = ResultText(seconds) + GradeFor(seconds);
            if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest))
                widest = text;
        }
        return widest;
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
            const qreal unit = size / 16.0;
            painter.setPen(QPen(QColor(64, 64, 64), unit));
            painter.setBrush(QColor(240, 240, 240));
            painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0), 3 * unit, 3 * unit);
            painter.setBrush(QColor(255, 255, 255));
            painter.drawRoundedRect(QRectF(3 * unit, 2.5 * unit, 10 * unit, 9 * unit), 1.5 * unit, 1.5 * unit);
            painter.setPen(QPen(QColor(32, 32, 32), 1.5 * unit, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(6 * unit, 13.5 * unit), QPointF(10 * unit, 13.5 * unit));
            painter.end();
            icon.addPixmap(pixmap);
        }
        return icon;
    }
} // namespace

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
    SetBackground(this, QPalette::Window, RestingKeyColor);
    setFixedSize(OuterSize);
    buildControls();
    m_save = std::make_unique<SaveSequence>(*this, m_messages, [this] {
        for (size_t i = 0; i < txtKey.size(); ++i)
            txtKey[i]->move(txtKey[i]->x(), KeyRestTop[i]);
    });
}

frmKF::~frmKF()
{
    // The widgets destroyed after this body still move the focus, and the window losing the keyboard
    // as it goes still reaches the key preview: neither the guard nor the preview may see a window
    // that is no longer one.
    disconnect(m_focusGuard);
    delete m_keyPreview;
    m_keyPreview = nullptr;
}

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
    const auto show = [this](Guidance which) { ShowGuidance(which); };

    auto* expl
        = advice("lblExpl", QStringLiteral("(1)F,Jに人差し指を乗せてください。"), QRect(216, 16, 246, 13), false);
    expl->onClick = [show] { show(Guidance::FingersOnFJ); };
    lblExpl = expl;
    // The second advice line has nothing more to say.
    auto* label3
        = advice("Label3", QStringLiteral("(2)キーボードを見ないで，画面を見ながら，"), QRect(216, 36, 317, 13), true);
    label3->setAutoFillBackground(true);
    SetBackground(label3, QPalette::Window, White);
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
    setPrompt(ChoosePrompt);

    // The drill buttons, in the order of the drills.
    for (int drill = 0; drill < DrillCount; ++drill) {
        const DrillButtonSpec& spec = DrillButtons[static_cast<size_t>(drill)];
        m_drillButtons[static_cast<size_t>(drill)]
            = addButton(spec.name, QString::fromUtf16(spec.caption), QRect(spec.left, 148, spec.width, 28));
    }
    cmdAP = m_drillButtons[0];
    cmdQZ = m_drillButtons[1];
    cmdAZ = m_drillButtons[2];
    cmdDemo = addButton("cmdDemo", QStringLiteral("お手本(&D)"), QRect(464, 148, 72, 28));
    cmdCancel = addButton("cmdCancel", QStringLiteral("初期化(&I)"), QRect(540, 148, 65, 28));
    // The romaji practice stands left of the records, in the same font, wide enough for its caption with
    // the button's margins in every font the window may fall back to.
    cmdRomaji = addButton("cmdRomaji", QStringLiteral("ローマ字(&W)"), QRect(793, 0, 76, 28));
    // Outside the designed Tab order, which stays as it was; Alt+W and the mouse reach it.
    cmdRomaji->setFocusPolicy(Qt::ClickFocus);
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
    lblInput->setFrameShape(QFrame::Box);
    lblInput->setLineWidth(1);
    lblInput->setIndent(InputIndent);
    // Fitted to the alphabet when the first drill starts (fitTextLines).
    lblInput->setFont(JapaneseFont(FontRole::FixedSys, 13.5));
    lblInput->setAutoFillBackground(true);
    SetBackground(lblInput, QPalette::Window, White);

    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    // The designed 206 pixels cut the longer grades off: the line reaches to the window's edge, where
    // nothing else stands.
    lblResult->setGeometry(572, 188, OuterSize.width() - 572 - ResultRightMargin, 18);
    lblResult->setFont(JapaneseFont(FontRole::PGothic, 9));

    buildKeyboard();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);

    setTabOrder(picNothing, cmdAP);
    setTabOrder(cmdAP, cmdQZ);
    setTabOrder(cmdQZ, cmdAZ);
    setTabOrder(cmdAZ, cmdDemo);
    setTabOrder(cmdDemo, cmdCancel);
    setTabOrder(cmdCancel, cmdEnd);
    setTabOrder(cmdEnd, Check1);
    setTabOrder(Check1, chkSound);
    setTabOrder(chkSound, cmdOpenFfmRecord);

    for (int drill = 0; drill < DrillCount; ++drill) {
        connect(m_drillButtons[static_cast<size_t>(drill)], &QPushButton::clicked, this, [this, drill] {
            const Drill& letters = Drills[static_cast<size_t>(drill)];
            StartDrill(static_cast<qint16>(letters.first), static_cast<qint16>(letters.last),
                QString::fromUtf16(DrillButtons[static_cast<size_t>(drill)].prompt));
        });
    }
    connect(cmdDemo, &QPushButton::clicked, this, &frmKF::cmdDemo_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmKF::cmdCancel_Click);
    connect(cmdOpenFfmRecord, &QPushButton::clicked, this, &frmKF::cmdOpenFfmRecord_Click);
    connect(cmdRomaji, &QPushButton::clicked, this, &frmKF::cmdRomaji_Click);
    connect(cmdEnd, &QPushButton::clicked, this, &QWidget::close);
    connect(Check1, &QCheckBox::clicked, this, &frmKF::Check1_Click);
    // Sound is readied when the learner asks for it, so that the first cue does not wait for it.
    connect(chkSound, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_cues.prepare();
    });
    connect(Timer1, &QTimer::timeout, this, &frmKF::Timer1_Timer);
    // During a drill the focus stays with the holder: a button or box that took it (a click) would
    // be pressed by the next Space or Enter typed for the drill.
    m_focusGuard = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (drillRunning() && now && now != picNothing && now->window() == this)
            picNothing->setFocus(Qt::OtherFocusReason);
    });
}

void frmKF::fitTextLines()
{
    // Both lines are empty until a drill or the demonstration starts, so their fonts are fitted then:
    // measuring the grades loads the glyphs of every one of them, which the start need not wait for.
    if (m_textLinesFitted)
        return;
    m_textLinesFitted = true;
    // The box was sized for FixedSys, 8 pixels a letter; a stand-in with wider letters is made
    // smaller until the whole alphabet fits, with two pixels to spare before the border.
    lblInput->setFont(FitToWidth(JapaneseFont(FontRole::FixedSys, 13.5), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
        lblInput->contentsRect().width() - InputIndent - 2));
    // The result line's font is made smaller only if even the widened line is too narrow.
    const QFont resultFont = JapaneseFont(FontRole::PGothic, 9);
    lblResult->setFont(FitToWidth(resultFont, widestResult(resultFont), lblResult->contentsRect().width()));
}

void frmKF::buildKeyboard()
{
    // The picture sits at the window's origin: every box has its designed place in the window.
    m_keyboard = new KeyboardPicture(this);
    m_keyboard->move(0, 0);
    m_keyboard->lower();
    for (int i = 0; i < LetterCount; ++i)
        txtKey[static_cast<size_t>(i)] = m_keyboard->letterBox(i);
    for (int i = 0; i < OtherKeyCount; ++i)
        txtOther[static_cast<size_t>(i)] = m_keyboard->otherBox(i);
    Shape1 = m_keyboard->spaceBar();
    for (int i = 0; i < FingerLineCount; ++i)
        Line1[static_cast<size_t>(i)] = m_keyboard->fingerLine(i);
    for (int i = 0; i < FingerLabelCount; ++i)
        lblFingerDisp[static_cast<size_t>(i)] = m_keyboard->fingerLabel(i);
    connect(m_keyboard, &KeyboardPicture::letterTextChanged, this, &frmKF::txtKey_Change);
    // A letter box never keeps the focus: it would show a caret and take typed letters.
    connect(m_keyboard, &KeyboardPicture::letterFocused, this, [this] { picNothing->setFocus(Qt::OtherFocusReason); });
}

} // namespace keyflow
