// The keyboard picture of both practice windows, built from the layout tables.
#include "keyboardpicture.h"

#include "fonts.h"
#include "kanacap.h"
#include "keycodes.h"
#include "widgetcolor.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace keyflow {

namespace {
    // A letter key of the keyboard picture. It stays a text box, so that a change of its text is
    // undone as for any text box, but it is a picture to the learner: the mouse places no caret and
    // selects nothing, and a focus it holds for a moment, until the window moves it on, starts no
    // blinking caret.
    class KeyBox final : public QLineEdit {
    public:
        explicit KeyBox(QWidget* parent)
            : QLineEdit(parent)
        {
            setCursor(Qt::ArrowCursor);
            setAcceptDrops(false);
            setContextMenuPolicy(Qt::NoContextMenu);
            setAttribute(Qt::WA_InputMethodEnabled, false);
        }

        using QLineEdit::inputMethodQuery;
        QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
        {
            // A text box answers that it takes input-method text whatever its attribute says.
            if (query == Qt::ImEnabled)
                return testAttribute(Qt::WA_InputMethodEnabled) && QLineEdit::inputMethodQuery(query).toBool();
            return QLineEdit::inputMethodQuery(query);
        }

    protected:
        void focusInEvent(QFocusEvent*) override { }
        void focusOutEvent(QFocusEvent*) override { }
        void mousePressEvent(QMouseEvent* event) override { event->accept(); }
        void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
        void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
        void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    };

    // One of the slanted lines that separate the fingers' key columns.
    class SlantLine final : public QWidget {
    public:
        SlantLine(QPoint from, QPoint to, QWidget* parent)
            : QWidget(parent)
            , m_from(from)
            , m_to(to)
        {
            setAttribute(Qt::WA_TransparentForMouseEvents);
            setGeometry(QRect(from, to).normalized().adjusted(0, 0, 1, 1));
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.setPen(QPen(Qt::black, 1));
            painter.drawLine(m_from - pos(), m_to - pos());
        }

    private:
        QPoint m_from;
        QPoint m_to;
    };
} // namespace

KeyboardPicture::KeyboardPicture(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("keyboard"));
    const QFont otherKeyFont = JapaneseFont(FontRole::Gothic, 12);
    for (const KeyBoxSpec& spec : OtherKeyLayout()) {
        // A text box lays its text out at once: the caption comes after the font, so it is laid out once.
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtOther_%1").arg(spec.element));
        box->setGeometry(spec.rect);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(otherKeyFont);
        box->setEnabled(false);
        box->setFocusPolicy(Qt::NoFocus);
        SetBackground(box, QPalette::Base, RestingKeyColor);
        // Drawn in the disabled style, but still readable on the grey.
        QPalette palette = box->palette();
        palette.setColor(QPalette::Disabled, QPalette::Text, DisabledKeyText);
        box->setPalette(palette);
        box->setText(QString::fromUtf8(spec.caption));
        m_others[static_cast<size_t>(spec.element)] = box;
        if (const int code = OtherKeyCode(spec.element))
            m_byCode[std::size_t(code)] = box;
    }

    auto* shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setFrameShape(QFrame::Box);
    shape->setGeometry(SpaceBarRect());
    m_spaceBar = shape;
    m_byCode[XKey::Space] = shape;

    const QFont letterKeyFont = JapaneseFont(FontRole::Gothic, 15);
    for (const KeyBoxSpec& spec : LetterKeyLayout()) {
        auto* box = new KeyBox(this);
        box->setObjectName(QStringLiteral("txtKey_%1").arg(spec.element));
        box->setGeometry(spec.rect);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(letterKeyFont);
        box->setFocusPolicy(Qt::ClickFocus);
        SetBackground(box, QPalette::Base, RestingKeyColor);
        box->setText(QString::fromUtf8(spec.caption));
        box->installEventFilter(this);
        const int index = spec.element;
        connect(box, &QLineEdit::textChanged, this, [this, index] { emit letterTextChanged(index); });
        m_letters[static_cast<size_t>(index)] = box;
        m_byCode[std::size_t(LetterKeyCode(index))] = box;
    }
    for (std::size_t code = 0; code < m_byCode.size(); ++code) {
        if (m_byCode[code])
            m_restAt[code] = m_byCode[code]->pos();
    }

    for (const LineSpec& spec : FingerLineLayout()) {
        auto* line = new SlantLine(spec.from, spec.to, this);
        line->setObjectName(QStringLiteral("Line1_%1").arg(spec.element));
        m_lines[static_cast<size_t>(spec.element)] = line;
    }
    for (const FingerLabelSpec& spec : FingerLabelLayout()) {
        auto* label = new QLabel(QString::fromUtf8(spec.caption), this);
        label->setObjectName(QStringLiteral("lblFingerDisp_%1").arg(spec.element));
        label->setGeometry(spec.left, FingerLabelTop, 25, 13);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(JapaneseFont(FontRole::Gothic, 9));
        m_labels[static_cast<size_t>(spec.element)] = label;
    }

    // The widget reaches from the designed origin to the keyboard's far corner; only the keyboard's
    // own area is it, so the window's other controls above it take their clicks themselves.
    resize(contentRect().bottomRight().x() + 1, contentRect().bottomRight().y() + 1 + PressOffset);
    setMask(QRegion(contentRect().adjusted(0, 0, 0, PressOffset)));
}

QRect KeyboardPicture::contentRect() const
{
    QRect area;
    for (const KeyBoxSpec& spec : LetterKeyLayout())
        area |= spec.rect;
    for (const KeyBoxSpec& spec : OtherKeyLayout())
        area |= spec.rect;
    for (const FingerLabelSpec& spec : FingerLabelLayout())
        area |= QRect(spec.left, FingerLabelTop, 25, 13);
    return area;
}

void KeyboardPicture::setFingerGuideVisible(bool visible)
{
    for (QWidget* line : m_lines)
        line->setVisible(visible);
    for (QLabel* label : m_labels)
        label->setVisible(visible);
}

void KeyboardPicture::releaseAllKeys()
{
    for (int code = 0; code < int(m_byCode.size()); ++code)
        releaseKeyAt(code);
}

QWidget* KeyboardPicture::keyAt(int code) const
{
    return code >= 0 && code < int(m_byCode.size()) ? m_byCode[std::size_t(code)] : nullptr;
}

void KeyboardPicture::markKey(int code, const QColor& color, bool bold)
{
    // A next key marked otherwise is no longer marked as the next: the next call marks it again.
    std::erase(m_nextMarks, code);
    applyMark(code, color, bold);
}

void KeyboardPicture::applyMark(int code, const QColor& color, bool bold)
{
    QWidget* key = keyAt(code);
    if (!key)
        return;
    if (key == m_spaceBar) {
        // A frame shows a colour only where it fills its background, which at rest it does not.
        const bool resting = color == RestingKeyColor;
        key->setAutoFillBackground(!resting);
        if (resting)
            key->setPalette(QPalette()); // the window's again, as it had before it was marked
        else
            SetBackground(key, QPalette::Window, color);
        return;
    }
    SetBackground(key, QPalette::Base, color);
    if (key->font().bold() != bold) {
        QFont font = key->font();
        font.setBold(bold);
        key->setFont(font);
    }
    if (KanaCap* cap = kanaCap(code))
        cap->update();
}

void KeyboardPicture::unmarkKey(int code)
{
    markKey(code, RestingKeyColor, false);
}

void KeyboardPicture::pushKeyAt(int code)
{
    if (QWidget* key = keyAt(code))
        key->move(m_restAt[std::size_t(code)] + QPoint(0, PressOffset));
}

void KeyboardPicture::releaseKeyAt(int code)
{
    if (QWidget* key = keyAt(code))
        key->move(m_restAt[std::size_t(code)]);
}

void KeyboardPicture::markNextKey(int code, bool shift)
{
    std::vector<int> marks;
    if (keyAt(code)) {
        marks.push_back(code);
        if (shift)
            marks.push_back(ShiftKeyFor(code));
    }
    // Only a key whose mark changes is touched: a box that looks the same is not painted again.
    const auto among = [](const std::vector<int>& codes, int key) {
        return std::find(codes.begin(), codes.end(), key) != codes.end();
    };
    for (const int marked : m_nextMarks) {
        if (!among(marks, marked))
            applyMark(marked, RestingKeyColor, false);
    }
    for (const int mark : marks) {
        if (!among(m_nextMarks, mark))
            applyMark(mark, Qt::white, true);
    }
    m_nextMarks = std::move(marks);
}

KanaCap* KeyboardPicture::kanaCap(int code) const
{
    return code >= 0 && code < int(m_caps.size()) && m_showsKana ? m_caps[std::size_t(code)] : nullptr;
}

void KeyboardPicture::setKanaCaptions(const QList<KeyCaption>& captions)
{
    // Back to the legends first: each box's own text colours again, and no caption over it.
    for (std::size_t code = 0; code < m_caps.size(); ++code) {
        KanaCap* cap = m_caps[code];
        if (!cap || cap->isHidden())
            continue;
        cap->hide();
        QWidget* box = m_byCode[code];
        QPalette palette = box->palette();
        for (int group = 0; group < 3; ++group)
            palette.setColor(QPalette::ColorGroup(group), QPalette::Text, m_legendText[code][std::size_t(group)]);
        box->setPalette(palette);
    }
    m_showsKana = false;
    // Every caption in the letter keys' colour: in kana input the digits' and signs' keys are typed too.
    const QColor ink = letterBox(0)->palette().color(QPalette::Active, QPalette::Text);
    for (const KeyCaption& caption : captions) {
        QWidget* box = keyAt(caption.code);
        if (!box || box == m_spaceBar)
            continue;
        const auto code = std::size_t(caption.code);
        KanaCap*& cap = m_caps[code];
        if (!cap)
            cap = new KanaCap(box, ink);
        cap->setKana(caption.kana, caption.shifted);
        QPalette palette = box->palette();
        for (int group = 0; group < 3; ++group) {
            m_legendText[code][std::size_t(group)] = palette.color(QPalette::ColorGroup(group), QPalette::Text);
            palette.setColor(QPalette::ColorGroup(group), QPalette::Text, Qt::transparent);
        }
        // The legend stays the box's text, so that the window's undo of a changed text still holds;
        // it is only not drawn.
        box->setPalette(palette);
        cap->show();
        m_showsKana = true;
    }
}

bool KeyboardPicture::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < LetterCount; ++i) {
            if (watched == m_letters.at(static_cast<size_t>(i)))
                emit letterFocused(i);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace keyflow
