// rfidctl diff: two card image files compared, in any format rfidctl reads, with the summary
// the workbench shows and each differing unit's bytes side by side.

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include "cards/card_image_files.h"
#include "cards/common/image_comparison.h"
#include "cards/common/image_lines.h"
#include "cards/common/unit_label.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/pass_watch.h"
#include "cli/small_file.h"

namespace rfid::cli {
namespace {

std::optional<cards::CardImage> readImage(const std::string& path) {
    const cards::ImageFormat format = cards::imageFormatOf(path);
    const SmallFile file = readSmallFile(path, cards::mostCardImageFileBytes(format));
    if (!file.content) {
        std::cerr << "rfidctl: " << file.error << '\n';
        return std::nullopt;
    }
    cards::ImageReading reading = cards::readCardImage(format, *file.content);
    if (!reading.image) {
        std::cerr << "rfidctl: " << path << " (" << cards::formatName(format) << ") "
                  << reading.error << '\n';
    }
    return std::move(reading.image);
}

std::string unitText(const cards::CardImage& image, int unit) {
    return unit < image.shape.units ? cards::unitLine(image.unit(unit), true) : "(none)";
}

PassStatus compare(Session& session, const std::string& leftPath, const std::string& rightPath) {
    const std::optional<cards::CardImage> left = readImage(leftPath);
    const std::optional<cards::CardImage> right = left ? readImage(rightPath) : std::nullopt;
    if (!left || !right) {
        return kExitUsage;
    }
    const cards::ImageComparison comparison = cards::compareImages(*left, *right);
    const std::string summary = cards::comparisonSummary(*left, comparison);
    std::vector<std::string> units;
    for (const cards::UnitDifference& difference : comparison.units) {
        const std::string label =
            left->shape.unit + " " + cards::unitLabel(left->shape, difference.unit);
        units.push_back(label);
        session.addLine(label + "  " + unitText(*left, difference.unit));
        session.addLine(std::string(label.size(), ' ') + "  " + unitText(*right, difference.unit));
    }
    session.addLine(summary);
    reportPassFields({{"summary", summary},
                      {"same", comparison.same() ? "true" : "false"},
                      {"differing_units", units}});
    return comparison.same() ? kExitSuccess : kExitFailure;
}

}  // namespace

void addDiffCommand(CLI::App& app, Pass& chosen) {
    auto files = std::make_shared<std::pair<std::string, std::string>>();
    CLI::App* command = app.add_subcommand(
        "diff",
        "Compare two card image files (JSON, .bin/.mfd/.dump, .eml, .txt/.mct, each by its "
        "extension): each block or page that differs with both files' bytes (-- unknown), then "
        "a summary. Needs no reader. Exit status 0 when the images are the same, 1 when they "
        "differ, 64 when a file cannot be read as a card image (the reason on standard error).");
    command->add_option("A", files->first, "The first image file")->required();
    command->add_option("B", files->second, "The second image file")->required();
    command->callback([&chosen, files] {
        chosen = [files = *files](Session& session) -> PassStatus {
            return compare(session, files.first, files.second);
        };
    });
}

}  // namespace rfid::cli
