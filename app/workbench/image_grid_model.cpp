#include "app/workbench/image_grid_model.h"

#include <QBrush>
#include <QColor>
#include <QString>
#include <algorithm>
#include <string_view>

#include "ui/named_widget.h"

namespace {

// How the row shows a byte the image does not know: "??" in hex, and in the text a shade no
// card byte prints as.
const QString kUnknownHex = QStringLiteral("??");
const QChar kUnknownCharacter(0x2591);

struct RoleLook {
    std::string_view role;
    const char* caption;
    QColor tint;
};

// The annotations' role words as the grid names and tints them.
constexpr std::array<RoleLook, 11> kRoles = {{
    {"manufacturer", "厂商块", QColor(225, 225, 225)},
    {"serial", "序列号", QColor(225, 225, 225)},
    {"trailer", "控制块", QColor(205, 225, 250)},
    {"value", "值块", QColor(210, 240, 210)},
    {"lock", "锁定位", QColor(255, 232, 190)},
    {"otp", "OTP", QColor(255, 232, 190)},
    {"capability container", "能力容器", QColor(230, 215, 245)},
    {"configuration", "配置页", QColor(230, 215, 245)},
    {"data", "数据块", QColor()},
    {"user", "用户数据", QColor()},
    {"block", "数据块", QColor()},
}};

const RoleLook* lookOf(const std::string& role) {
    const auto found = std::find_if(kRoles.begin(), kRoles.end(),
                                    [&](const RoleLook& look) { return look.role == role; });
    return found != kRoles.end() ? &*found : nullptr;
}

// A differing byte stands out in both grids of a comparison.
const QColor kDifferingBackground(255, 170, 150);

}  // namespace

void ImageGridModel::show(rfid::cards::CardImage image, rfid::cards::ImageAnnotations annotations) {
    beginResetModel();
    differing_.assign(static_cast<std::size_t>(image.shape.units), 0);
    image_ = std::move(image);
    annotations_ = std::move(annotations);
    shown_.reset();
    endResetModel();
}

void ImageGridModel::clear() {
    beginResetModel();
    image_.reset();
    annotations_ = {};
    differing_.clear();
    shown_.reset();
    endResetModel();
}

void ImageGridModel::markDifferences(const std::vector<rfid::cards::UnitDifference>& units) {
    std::fill(differing_.begin(), differing_.end(), 0);
    for (const rfid::cards::UnitDifference& unit : units) {
        if (unit.unit < 0 || static_cast<std::size_t>(unit.unit) >= differing_.size()) {
            continue;
        }
        for (const int byte : unit.bytes) {
            if (byte >= 0 && byte < 64) {
                differing_[static_cast<std::size_t>(unit.unit)] |= std::uint64_t{1} << byte;
            }
        }
    }
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

void ImageGridModel::showOnly(std::vector<int> units) {
    beginResetModel();
    const int count = image_ ? image_->shape.units : 0;
    std::erase_if(units, [count](int unit) { return unit < 0 || unit >= count; });
    shown_ = std::move(units);
    endResetModel();
}

void ImageGridModel::showAll() {
    beginResetModel();
    shown_.reset();
    endResetModel();
}

int ImageGridModel::unitAt(int row) const {
    return shown_ ? shown_->at(static_cast<std::size_t>(row)) : row;
}

int ImageGridModel::unitBytes() const {
    return image_ ? static_cast<int>(image_->shape.unitBytes) : 0;
}

int ImageGridModel::textColumn() const {
    return unitBytes();
}

int ImageGridModel::roleColumn() const {
    return unitBytes() + 1;
}

int ImageGridModel::meaningColumn() const {
    return unitBytes() + 2;
}

bool ImageGridModel::differs(int unit, int byte) const {
    return (differing_[static_cast<std::size_t>(unit)] >> byte & 1U) != 0;
}

int ImageGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !image_) {
        return 0;
    }
    return shown_ ? static_cast<int>(shown_->size()) : image_->shape.units;
}

int ImageGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !image_ ? 0 : unitBytes() + 3;
}

QVariant ImageGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !image_) {
        return {};
    }
    const int unit = unitAt(index.row());
    const int column = index.column();
    const std::span<const rfid::cards::ImageByte> bytes = image_->unit(unit);
    const auto annotation = static_cast<std::size_t>(unit) < annotations_.units.size()
                                ? &annotations_.units[static_cast<std::size_t>(unit)]
                                : nullptr;
    if (column < unitBytes()) {
        const rfid::cards::ImageByte& byte = bytes[static_cast<std::size_t>(column)];
        switch (role) {
            case Qt::DisplayRole:
                return byte ? QStringLiteral("%1").arg(*byte, 2, 16, QLatin1Char('0')).toUpper()
                            : kUnknownHex;
            case Qt::ForegroundRole:
                return byte ? QVariant() : QBrush(Qt::gray);
            case Qt::BackgroundRole:
                return differs(unit, column) ? QBrush(kDifferingBackground) : QVariant();
            case Qt::TextAlignmentRole:
                return Qt::AlignCenter;
            default:
                return {};
        }
    }
    if (column == textColumn() && role == Qt::DisplayRole) {
        QString text;
        for (const rfid::cards::ImageByte& byte : bytes) {
            text += !byte                            ? kUnknownCharacter
                    : *byte >= 0x20 && *byte <= 0x7E ? QChar(*byte)
                                                     : QChar('.');
        }
        return text;
    }
    if (column == roleColumn() && annotation != nullptr) {
        const RoleLook* look = lookOf(annotation->role);
        switch (role) {
            case Qt::DisplayRole:
                return look != nullptr ? QString::fromUtf8(look->caption)
                                       : qtText(annotation->role);
            case Qt::BackgroundRole:
                return look != nullptr && look->tint.isValid() ? QBrush(look->tint) : QVariant();
            default:
                return {};
        }
    }
    if (column == meaningColumn() && annotation != nullptr &&
        (role == Qt::DisplayRole || role == Qt::ToolTipRole)) {
        return qtText(annotation->text);
    }
    return {};
}

QVariant ImageGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || !image_) {
        return {};
    }
    if (orientation == Qt::Vertical) {
        const int unit = unitAt(section);
        return static_cast<std::size_t>(unit) < annotations_.unitLabels.size()
                   ? qtText(annotations_.unitLabels[static_cast<std::size_t>(unit)])
                   : QString::number(unit);
    }
    if (section < unitBytes()) {
        return QString::number(section, 16).toUpper();
    }
    if (section == textColumn()) {
        return QStringLiteral("文本");
    }
    if (section == roleColumn()) {
        return QStringLiteral("类型");
    }
    return QStringLiteral("含义");
}
