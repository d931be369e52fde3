// Timing program for the workbench's grid at the largest images: an S70, an NTAG216 and an
// ISO15693 tag of 256 blocks of 32 bytes, each written as a JSON image file. For each it prints,
// as medians in milliseconds: reading the file as the window does (the baseline), opening the
// image into a grid (annotations, model and view made, shown and painted), comparing it with a
// copy with a few bytes changed in the comparison view (shown and painted), and scrolling the
// grid from top to bottom a row at a time, each step painted.
//
// It also checks that the grid lays out no more than what shows: a counting delegate sees every
// row the view asks for its size and every row it paints. A grid that measured its rows would ask
// all of them; the program prints the counts beside the visible rows and exits with 1 when the
// opening or a scroll step asked, or a step painted, more rows than fit in the view.
//
// Run: bench_workbench_grid [--runs N]     (the offscreen platform unless QT_QPA_PLATFORM says
// another)

#include <QApplication>
#include <QCommandLineParser>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/workbench/comparison_view.h"
#include "app/workbench/image_grid_model.h"
#include "app/workbench/image_grid_view.h"
#include "app/workbench/workbench_files.h"
#include "cards/card_annotations.h"
#include "cards/common/image_file.h"
#include "cards/iso15693/image_shapes.h"
#include "cards/mifare/image_shapes.h"
#include "cards/ultralight/image_shapes.h"

namespace {

using Clock = std::chrono::steady_clock;
using rfid::cards::CardImage;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The delegate the grid has by default, counting the rows it is asked to measure and to paint.
class CountingDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painted_.insert(index.row());
        QStyledItemDelegate::paint(painter, option, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        measured_.insert(index.row());
        return QStyledItemDelegate::sizeHint(option, index);
    }

    void reset() {
        painted_.clear();
        measured_.clear();
    }
    int paintedRows() const { return static_cast<int>(painted_.size()); }
    int measuredRows() const { return static_cast<int>(measured_.size()); }

private:
    mutable std::set<int> painted_;
    mutable std::set<int> measured_;
};

// Every byte known, from a fixed seed, so that each run draws the same grid.
CardImage filledImage(rfid::cards::ImageShape shape) {
    CardImage image(std::move(shape));
    std::mt19937 random(0x5eed);
    for (rfid::cards::ImageByte& byte : image.bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    return image;
}

// An S70 whose trailers hold key A and key B FF..FF with the transport access bits, so that the
// file's keys agree with its trailers.
CardImage s70Image() {
    CardImage image = filledImage(rfid::mifare::imageShape(rfid::mifare::CardSize::S70));
    const std::uint8_t trailer[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07,
                                      0x80, 0x69, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    for (std::size_t sector = 0; sector < image.shape.sectors.size(); ++sector) {
        std::span<rfid::cards::ImageByte> bytes =
            image.unit(image.trailerOf(static_cast<int>(sector)));
        std::copy(std::begin(trailer), std::end(trailer), bytes.begin());
    }
    return *rfid::cards::settled(std::move(image)).image;
}

struct Subject {
    const char* name;
    CardImage image;
};

// A copy with a byte changed in the second unit, one in the middle and one near the end, two of
// them in one unit.
CardImage withFewBytesChanged(CardImage image) {
    const int units = image.shape.units;
    for (const auto& [unit, byte] :
         {std::pair{1, 0}, {units / 2, 1}, {units / 2, 3}, {units - 3, 2}}) {
        rfid::cards::ImageByte& changed = image.unit(unit)[static_cast<std::size_t>(byte)];
        changed = static_cast<std::uint8_t>(*changed ^ 0x5A);
    }
    return image;
}

void paintNow(QWidget& widget) {
    QCoreApplication::processEvents();
    widget.repaint();
}

// The size of the workbench's grid beside its side panes on a common screen.
constexpr QSize kGridSize(900, 600);

struct RowCounts {
    int visibleRows = 0;
    int measuredAtOpen = 0;  // rows asked for their size while the grid opened
    int mostMeasured = 0;    // rows asked for their size in one scroll step, at most
    int mostPainted = 0;     // rows painted in one scroll step, at most

    bool withinView() const {
        return std::max({measuredAtOpen, mostMeasured, mostPainted}) <= visibleRows;
    }
};

struct ScrollFigures {
    double milliseconds = 0;
    int steps = 0;
    int visibleRows = 0;
    int mostMeasured = 0;
    int mostPainted = 0;
};

ScrollFigures scrollTopToBottom(ImageGridView& view, CountingDelegate& delegate) {
    ScrollFigures figures;
    QScrollBar* bar = view.verticalScrollBar();
    const int rowHeight = view.verticalHeader()->defaultSectionSize();
    figures.visibleRows = view.viewport()->height() / rowHeight + 1;
    bar->setValue(0);
    paintNow(view);
    const Clock::time_point start = Clock::now();
    while (bar->value() < bar->maximum()) {
        delegate.reset();
        bar->setValue(bar->value() + rowHeight);
        QCoreApplication::processEvents();
        ++figures.steps;
        figures.mostMeasured = std::max(figures.mostMeasured, delegate.measuredRows());
        figures.mostPainted = std::max(figures.mostPainted, delegate.paintedRows());
    }
    figures.milliseconds = millisecondsSince(start);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription("The workbench's grid at the largest card images.");
    options.addHelpOption();
    options.addOption({"runs", "Times each figure is measured; the median is printed.", "N", "5"});
    options.process(application);
    const int runs = std::max(1, options.value("runs").toInt());

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder: %s\n", qPrintable(folder.errorString()));
        return 2;
    }
    std::vector<Subject> subjects;
    subjects.push_back({"S70", s70Image()});
    subjects.push_back({"NTAG216", filledImage(*rfid::ultralight::imageShapeOf(231))});
    subjects.push_back(
        {"ISO15693 256x32", filledImage(rfid::iso15693::imageShape(
                                rfid::iso15693::kMostBlocks, rfid::iso15693::kMostBlockBytes))});

    std::printf("%d runs each, medians in ms; a scroll step moves one row and paints it\n\n", runs);
    std::printf("%-16s %5s %7s %7s %7s %8s %8s %6s %6s %8s %8s %8s\n", "", "", "", "", "", "", "",
                "", "rows", "measured", "measured", "painted");
    std::printf("%-16s %5s %7s %7s %7s %8s %8s %6s %6s %8s %8s %8s\n", "image", "rows", "file kB",
                "read", "open", "compare", "scroll", "steps", "shown", "at open", "a step",
                "a step");
    bool bounded = true;
    for (const Subject& subject : subjects) {
        const QString path = folder.filePath(QString::fromLatin1(subject.name) + ".json");
        const std::string bytes =
            rfid::cards::writeImage(rfid::cards::ImageFormat::Json, subject.image);
        if (const QString error = saveWholeFile(path, bytes); !error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 2;
        }
        const CardImage changed = withFewBytesChanged(subject.image);

        std::vector<double> reads;
        std::vector<double> opens;
        std::vector<double> compares;
        std::vector<double> scrolls;
        int steps = 0;
        RowCounts rows;
        for (int run = 0; run < runs; ++run) {
            Clock::time_point start = Clock::now();
            ImageFileReading reading = readImageFile(path);
            reads.push_back(millisecondsSince(start));
            if (!reading.image || !(*reading.image == subject.image)) {
                std::fprintf(stderr, "%s: the file does not read back: %s\n", subject.name,
                             qPrintable(reading.error));
                return 2;
            }

            start = Clock::now();
            ImageGridModel model;
            ImageGridView view("BenchGrid", &model);
            auto* delegate = new CountingDelegate(&view);
            view.setItemDelegate(delegate);
            view.resize(kGridSize);
            view.show();
            rfid::cards::ImageAnnotations annotations = rfid::cards::annotateImage(*reading.image);
            model.show(std::move(*reading.image), std::move(annotations));
            paintNow(view);
            opens.push_back(millisecondsSince(start));
            rows.measuredAtOpen = std::max(rows.measuredAtOpen, delegate->measuredRows());

            const ScrollFigures figures = scrollTopToBottom(view, *delegate);
            scrolls.push_back(figures.milliseconds);
            steps = figures.steps;
            rows.visibleRows = figures.visibleRows;
            rows.mostMeasured = std::max(rows.mostMeasured, figures.mostMeasured);
            rows.mostPainted = std::max(rows.mostPainted, figures.mostPainted);

            start = Clock::now();
            ComparisonView comparison;
            comparison.resize(kGridSize.width() * 2, kGridSize.height());
            comparison.show();
            comparison.compare(subject.image, QStringLiteral("left.json"), changed,
                               QStringLiteral("right.json"));
            paintNow(comparison);
            compares.push_back(millisecondsSince(start));
            if (comparison.comparison().units.size() != 3) {
                std::fprintf(stderr, "%s: the comparison found %zu differing units, not 3\n",
                             subject.name, comparison.comparison().units.size());
                return 2;
            }
        }
        bounded = bounded && rows.withinView();
        std::printf("%-16s %5d %7.1f %7.2f %7.2f %8.2f %8.1f %6d %6d %8d %8d %8d%s\n", subject.name,
                    subject.image.shape.units, bytes.size() / 1024.0, median(reads), median(opens),
                    median(compares), median(scrolls), steps, rows.visibleRows, rows.measuredAtOpen,
                    rows.mostMeasured, rows.mostPainted,
                    rows.withinView() ? "" : "  MORE THAN SHOWS");
    }
    std::printf(
        "\nread: the JSON file read and checked as the window opens it; open: annotations,\n"
        "model and view made, shown and painted; compare: the comparison view made, two\n"
        "images compared (4 bytes in 3 units differ), shown and painted; scroll: top to\n"
        "bottom, a row a step; measured, painted: the most rows the opening or one step\n"
        "asked for their size, or one step painted, never more than the rows shown\n");
    if (!bounded) {
        std::printf("the grid reached rows the view does not show: it lays out its rows\n");
        return 1;
    }
    return 0;
}
