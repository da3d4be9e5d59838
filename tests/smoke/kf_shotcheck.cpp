// Reads what a screenshot shows, for the real-window test.
//   kf_shotcheck glyphs <png> <x> <y> <w> <h>
//       prints "<groups> <gap>": the number of separate dark shapes side by side in the rectangle
//       (one per letter of a fixed-pitch text) and the blank columns right of the last one
//   kf_shotcheck ink <png> <x> <y> <w> <h>
//       prints "<left> <right>": the first and the last column of the rectangle with a dark pixel
//       (-1 -1 when there is none)
//   kf_shotcheck advance <gothic|pgothic|fixedsys> <points> <text>
//       prints the width in pixels that the text takes in that font of the program
#include "fonts.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A column holds ink when one of its pixels is clearly darker than the light backgrounds of the
// window; anti-aliased fringes stay below the threshold.
std::vector<bool> inkColumns(const QImage& image, const QRect& rect)
{
    std::vector<bool> ink(static_cast<size_t>(rect.width()), false);
    for (int x = 0; x < rect.width(); ++x) {
        for (int y = 0; y < rect.height(); ++y) {
            const QPoint p = rect.topLeft() + QPoint(x, y);
            if (image.rect().contains(p) && qGray(image.pixel(p)) < 110) {
                ink[static_cast<size_t>(x)] = true;
                break;
            }
        }
    }
    return ink;
}

int usage()
{
    std::fprintf(stderr, "usage: kf_shotcheck glyphs|ink <png> <x> <y> <w> <h> | advance <font> <points> <text>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "advance") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        const QString name = QString::fromUtf8(argv[2]);
        const keyflow::FontRole role = name == QLatin1String("gothic") ? keyflow::FontRole::Gothic
            : name == QLatin1String("fixedsys")                        ? keyflow::FontRole::FixedSys
                                                                       : keyflow::FontRole::PGothic;
        const QFontMetrics metrics(keyflow::JapaneseFont(role, QString::fromUtf8(argv[3]).toDouble()));
        std::printf("%d\n", metrics.horizontalAdvance(QString::fromUtf8(argv[4])));
        return 0;
    }
    if (argc != 7)
        return usage();
    const QImage image(QString::fromLocal8Bit(argv[2]));
    if (image.isNull()) {
        std::fprintf(stderr, "kf_shotcheck: cannot read %s\n", argv[2]);
        return 1;
    }
    const QRect rect(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
    const std::vector<bool> ink = inkColumns(image, rect);
    if (std::strcmp(argv[1], "glyphs") == 0) {
        int groups = 0;
        int gap = 0;
        bool previous = false;
        for (bool column : ink) {
            if (column && !previous)
                ++groups;
            gap = column ? 0 : gap + 1;
            previous = column;
        }
        std::printf("%d %d\n", groups, gap);
        return 0;
    }
    if (std::strcmp(argv[1], "ink") == 0) {
        int left = -1;
        int right = -1;
        for (int x = 0; x < static_cast<int>(ink.size()); ++x) {
            if (ink[static_cast<size_t>(x)]) {
                if (left < 0)
                    left = x;
                right = x;
            }
        }
        std::printf("%d %d\n", left, right);
        return 0;
    }
    return usage();
}
