// The yardstick for the launch benchmark: a bare Qt Widgets window of the practice window's size
// with as many widgets of the same kinds, and nothing else. With --japanese <file> (written by
// bench_window_texts) it shows the practice window's own controls, texts and fonts, as plain
// widgets, to tell what the fonts and texts cost.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <cstring>

namespace {

void addBareWidgets(QWidget& window)
{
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
}

// One control a line: kind, left, top, width, height, visible, font family, point size, bold, text.
bool addListedWidgets(QWidget& window, const char* path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() < 10)
            continue;
        const QString text = QString::fromUtf8(f[9]).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        QWidget* widget = nullptr;
        if (f[0] == "edit")
            widget = new QLineEdit(text, &window);
        else if (f[0] == "label")
            widget = new QLabel(text, &window);
        else if (f[0] == "button")
            widget = new QPushButton(text, &window);
        else if (f[0] == "check")
            widget = new QCheckBox(text, &window);
        else
            widget = new QWidget(&window);
        widget->setGeometry(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt());
        QFont font(QString::fromUtf8(f[6]));
        font.setPointSizeF(f[7].toDouble());
        font.setBold(f[8] == "1");
        widget->setFont(font);
        widget->setVisible(f[5] == "1");
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal window"));
    window.setFixedSize(1024, 650);
    if (argc > 2 && std::strcmp(argv[1], "--japanese") == 0) {
        if (!addListedWidgets(window, argv[2]))
            return 1;
    } else {
        addBareWidgets(window);
    }
    window.show();
    return QApplication::exec();
}
