// Writes what the practice window shows when it opens, one control a line, for the bare window of
// the launch benchmark to copy: kind, geometry in the window, visibility, font family, point size, weight and
// text, separated by tabs (a newline in a text is written as \n).
//   bench_window_texts > texts.tsv
#include "clock.h"
#include "cueplayer.h"
#include "frmkf.h"
#include "messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

using namespace keyflow;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SystemClock clock;
    SoundEffectCuePlayer cues;
    BoxMessageService messages;
    frmKF window(clock, cues, messages);
    // Every control, also those inside the keyboard picture, at its place in the window.
    for (QWidget* child : window.findChildren<QWidget*>()) {
        const char* kind = "widget";
        QString text;
        if (auto* check = qobject_cast<QCheckBox*>(child)) {
            kind = "check";
            text = check->text();
        } else if (auto* button = qobject_cast<QPushButton*>(child)) {
            kind = "button";
            text = button->text();
        } else if (auto* edit = qobject_cast<QLineEdit*>(child)) {
            kind = "edit";
            text = edit->text();
        } else if (auto* label = qobject_cast<QLabel*>(child)) {
            kind = "label";
            text = label->text();
        }
        const QRect r(child->mapTo(&window, QPoint(0, 0)), child->size());
        const QFont f = child->font();
        std::printf("%s\t%d\t%d\t%d\t%d\t%d\t%s\t%g\t%d\t%s\n", kind, r.x(), r.y(), r.width(), r.height(),
            child->isVisibleTo(&window) ? 1 : 0, qPrintable(f.family()), f.pointSizeF(), f.bold() ? 1 : 0,
            qPrintable(QString(text).replace(u'\n', QStringLiteral("\\n"))));
    }
    return 0;
}
