// The yardstick for the launch benchmark: a bare Qt Widgets window of the practice window's size
// with as many widgets of the same kinds, and nothing else. With --japanese it shows the same
// Japanese texts in the same fonts as the practice window, to tell what the fonts cost.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool japanese = argc > 1 && std::strcmp(argv[1], "--japanese") == 0;
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal window"));
    window.setFixedSize(1024, 650);
    for (int i = 0; i < 67; ++i) { // the 26 letter boxes and the 41 other key boxes
        auto* box = new QLineEdit(QString(QChar(u'A' + i % 26)), &window);
        box->setGeometry(20 + (i % 14) * 64, 220 + (i / 14) * 64, 57, 57);
    }
    for (int i = 0; i < 16; ++i) // advice, prompt, input, result, finger labels
        (new QLabel(QStringLiteral("label"), &window))->setGeometry(200, 10 + i * 12, 300, 12);
    for (int i = 0; i < 7; ++i)
        (new QPushButton(QStringLiteral("button"), &window))->setGeometry(240 + i * 76, 148, 73, 28);
    for (int i = 0; i < 2; ++i)
        (new QCheckBox(QStringLiteral("check"), &window))->setGeometry(600 + i * 180, 152, 169, 18);
    for (int i = 0; i < 8; ++i) // the lines, the space bar and the focus holder
        (new QWidget(&window))->setGeometry(300 + i * 30, 500, 20, 20);
    if (japanese) {
        const QString text = QStringLiteral("(3)Aは左小指で、Bは左人差し指で、CDEは左中指で");
        const double sizes[] = { 9, 9.75, 11.25, 12, 13.5, 15 };
        int i = 0;
        for (QWidget* child : window.findChildren<QWidget*>()) {
            QFont font(QString::fromLatin1(i % 2 ? "IPAGothic" : "IPAPGothic"));
            font.setPointSizeF(sizes[i % 6]);
            child->setFont(font);
            if (auto* label = qobject_cast<QLabel*>(child))
                label->setText(text);
            ++i;
        }
    }
    window.show();
    return QApplication::exec();
}
