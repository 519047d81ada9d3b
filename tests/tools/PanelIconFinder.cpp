// Finds a tray icon in two screenshots of a panel taken before and after the icon changed (the
// clock with a dot, then the plain clock) and says how well it stands out on the panel. The
// changed columns form groups; the left-most one of an icon's width is the icon (a task
// manager's button is wider; the panel's clock, when its minute turned in between, lies right of
// the tray). Usage:
//   panel_icon_finder BEFORE.png AFTER.png
// Prints "X Y WIDTH HEIGHT CONTRAST": the box of the icon's changed pixels in AFTER, and the
// contrast ratio (WCAG) against the panel that at least a quarter of the icon's pixels reach in
// AFTER. The panel's colour is the most common colour of AFTER. Exits with 1 when nothing
// changed.
//   panel_icon_finder --at X Y WIDTH HEIGHT IMAGE.png
// Prints the same contrast for the icon known to be in that box of IMAGE (1.00 when nothing but
// the panel is there).
#include <QColor>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Columns this far apart belong to different widgets of the panel.
constexpr int widgetGap = 6;
// The widest a tray icon is drawn.
constexpr int maxIconWidth = 40;

double channel(int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb rgb) {
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool differ(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b)) >
           24;
}

QRgb mostCommonColour(const QImage& image) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    QRgb best = 0;
    int bestCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return best;
}

// The box of the left-most group of columns where the two pictures differ that is no wider than
// an icon (a task manager's button that changes with the focus is wider).
QRect firstChangedIcon(const QImage& before, const QImage& after) {
    QRect group;
    int lastChangedColumn = -1;
    for (int x = 0; x <= after.width(); ++x) {
        bool changed = false;
        for (int y = 0; x < after.width() && y < after.height(); ++y) {
            if (!differ(before.pixel(x, y), after.pixel(x, y)))
                continue;
            changed = true;
            const QRect pixel(x, y, 1, 1);
            group = group.isNull() ? pixel : group.united(pixel);
        }
        if (changed) {
            lastChangedColumn = x;
        } else if (!group.isNull() && x - lastChangedColumn > widgetGap) {
            if (group.width() <= maxIconWidth)
                return group;
            group = QRect();
        }
    }
    return {};
}

QImage load(const char* path) {
    return QImage(QString::fromLocal8Bit(path)).convertToFormat(QImage::Format_RGB32);
}

// The contrast against the panel that at least a quarter of the pixels in the box reach, among
// those that are not the panel's colour.
double iconContrast(const QImage& image, const QRect& box) {
    const QRgb panel = mostCommonColour(image);
    std::vector<double> contrasts;
    const QRect around = box.intersected(image.rect());
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            if (differ(image.pixel(x, y), panel))
                contrasts.push_back(contrast(image.pixel(x, y), panel));
    std::sort(contrasts.begin(), contrasts.end(), std::greater<>());
    return contrasts.empty() ? 1.0 : contrasts[contrasts.size() / 4];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 7 && std::strcmp(argv[1], "--at") == 0) {
        const QImage image = load(argv[6]);
        if (image.isNull())
            return 2;
        const QRect box(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                        std::atoi(argv[5]));
        std::printf("%.2f\n", iconContrast(image, box));
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: panel_icon_finder BEFORE.png AFTER.png\n"
                             "       panel_icon_finder --at X Y WIDTH HEIGHT IMAGE.png\n");
        return 2;
    }
    const QImage before = load(argv[1]);
    const QImage after = load(argv[2]);
    if (before.isNull() || before.size() != after.size()) {
        std::fprintf(stderr, "panel_icon_finder: two pictures of the same size are needed\n");
        return 2;
    }
    const QRect icon = firstChangedIcon(before, after);
    if (icon.isNull())
        return 1;
    std::printf("%d %d %d %d %.2f\n", icon.x(), icon.y(), icon.width(), icon.height(),
                iconContrast(after, icon.adjusted(-2, -2, 2, 2)));
    return 0;
}
