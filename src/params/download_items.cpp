// The download item tables: which register each item writes on each family, the image bytes
// its value comes from, the limits applied to it, and the rules that pass items over.
#include <algorithm>
#include <array>
#include <cstdio>

#include "link/register_map.h"
#include "link/tr.h"
#include "params/panel_catalogue.h"
#include "params/parameter_transfer.h"
#include "params/transfer_texts.h"
#include "params/write_tables.h"

namespace korvex::params {

namespace {

constexpr int kKvlItems = 21;
constexpr int kKvmItems = 99;
constexpr int kKvnItems = 27;
constexpr int kKv7Items = 108;

// KVL item 19 (key lock, 0x4731) needs an image from firmware 3.xx and a station from 0x320 on.
constexpr int kKvlKeyLockItem = 19;
constexpr std::uint8_t kKvlKeyLockImageVersion = 3;
constexpr std::uint16_t kKvlKeyLockFirmware = 0x320;
// KVM: bit 4 of body[12] limits the input range to four digits.
constexpr std::uint8_t kKvmFourDigitRangeBit = 0x10;
constexpr int kKvmRangeUpperItem = 13;
constexpr int kKvmRangeLowerItem = 14;
constexpr int kKvmFourDigitUpper = 9999;
constexpr int kKvmFourDigitLower = -999;
constexpr int kKvmPvOffsetItem = 6;  // 0x471D, guarded
constexpr int kKvmFirstImageItem = 38;
constexpr int kKvmLastImageItem = 97;
constexpr std::uint8_t kKvmFirstLinearInput = 13;
// KVN: the manual output levels go only with control mode 2 (manual).
constexpr int kKvnFirstManualItem = 25;
constexpr std::uint8_t kKvnManualControl = 2;
// KV7 image words the rules read.
constexpr int kKv7Sv = 0, kKv7RangeUpper = 1, kKv7RangeLower = 2, kKv7InputType = 3,
              kKv7ControlMode = 4, kKv7SvMode = 92;
constexpr int kKv7RemoteOffsetItem = 93, kKv7RemoteGainItem = 94;  // 0x1121, 0x1122: guarded
constexpr std::uint16_t kRemoteInputOption = 0x02;
constexpr std::uint16_t kPdOffsetRegister = 0x4710;  // KVM, KVN, KV7

constexpr std::array<std::uint8_t, 12> kKvmBytes = {12, 14, 15, 19, 48, 49, 50, 13, 51, 16, 17, 18};
constexpr std::array<std::uint8_t, 17> kKvmPairs = {20, 22, 0,  2,  4,  6,  8,  10, 26,
                                                    28, 30, 32, 34, 40, 42, 36, 38};
constexpr std::array<std::uint8_t, 7> kKvmExtendedPairs = {100, 104, 106, 108, 179, 110, 112};
constexpr std::array<std::uint8_t, 11> kKvlPairs = {0, 2, 4, 6, 8, 16, 18, 20, 22, 24, 26};
constexpr std::array<std::uint8_t, 6> kKvnBytes = {12, 14, 15, 54, 48, 49};
constexpr std::array<std::uint8_t, 3> kKvnBytes2 = {55, 16, 17};
constexpr std::array<std::uint8_t, 6> kKvnPairs = {20, 22, 0, 2, 4, 6};
constexpr std::array<std::uint8_t, 9> kKvnPairs2 = {26, 28, 30, 32, 34, 40, 42, 36, 38};

int Signed(std::uint16_t w) { return w >= 0x8000 ? w - 0x10000 : w; }
std::uint16_t Word(int v) { return static_cast<std::uint16_t>(v & 0xFFFF); }

DownloadItem Item(int n, std::uint16_t reg, int value, bool guarded = false) {
    return {n, reg, Word(value), guarded};
}

std::optional<DownloadItem> KvlItem(const ParameterFileImage& im, int n) {
    if (n == 0) return Item(n, 0x470F, (im.Body(10) & 0x0F) | 1);
    if (n >= 1 && n <= 4) {
        constexpr std::array<std::uint8_t, 4> bytes = {12, 13, 28, 30};
        return Item(n, static_cast<std::uint16_t>(0x4710 + n - 1), im.Body(bytes[n - 1]));
    }
    if (n == 5) return Item(n, 0x470E, im.Body(29));
    if (n == 6 || n == 7)
        return Item(n, static_cast<std::uint16_t>(0x4715 + n - 6), im.Body(8 + n));
    if (n >= 8 && n <= 18)
        return Item(n, static_cast<std::uint16_t>(0x4701 + n - 8), im.Pair(kKvlPairs[n - 8]));
    if (n == 19) return Item(n, 0x4731, im.Body(11));
    if (n == 20) return Item(n, 0x471A, im.Body(10) & 1);
    return std::nullopt;
}

// `limited`: with the four-digit range limits the download applies to what it writes.
std::optional<DownloadItem> KvmItem(const ParameterFileImage& im, int n, bool limited = true) {
    const bool fourDigits = limited && (im.Body(12) & kKvmFourDigitRangeBit) != 0;
    if (n == 0) return Item(n, 0x4717, (im.Body(12) & 0x7F) | 1);
    if (n >= 1 && n <= 11)
        return Item(n, static_cast<std::uint16_t>(0x4717 + n), im.Body(kKvmBytes[n]),
                    n == kKvmPvOffsetItem);
    if (n == 12) return Item(n, 0x4701, im.Pair(24));
    if (n >= 13 && n <= 29) {
        int value = im.Pair(kKvmPairs[n - 13]);
        // The four-digit range: the upper limit compared unsigned, the lower one signed.
        if (fourDigits && n == kKvmRangeUpperItem && value > kKvmFourDigitUpper)
            value = kKvmFourDigitUpper;
        if (fourDigits && n == kKvmRangeLowerItem && Signed(Word(value)) < kKvmFourDigitLower)
            value = kKvmFourDigitLower;
        return Item(n, static_cast<std::uint16_t>(0x4704 + n - 13), value);
    }
    if (n == 30) {
        const bool bit4 = (im.Body(12) & kKvmFourDigitRangeBit) != 0;
        const int value = im.Body(14) < kKvmFirstLinearInput ? (bit4 ? 1 : 0) : im.Body(52);
        return Item(n, 0x1017, value);
    }
    if (n >= 31 && n <= 37)
        return Item(n, static_cast<std::uint16_t>(0x1018 + n - 31),
                    im.Pair(kKvmExtendedPairs[n - 31]));
    if (n >= kKvmFirstImageItem && n <= kKvmLastImageItem) {
        const int a = n <= 57 ? n + 0x56 : n + 0x7A;
        return Item(n, link::reg::shared::ParameterImagePort, a << 8 | im.Body(a), true);
    }
    if (n == 98) return Item(n, 0x4726, im.Body(12) & 1);
    return std::nullopt;
}

std::optional<DownloadItem> KvnItem(const ParameterFileImage& im, int n) {
    if (n == 0) return Item(n, 0x4717, (im.Body(12) & 0x7F) | 1);
    if (n >= 1 && n <= 5)
        return Item(n, static_cast<std::uint16_t>(0x4717 + n), im.Body(kKvnBytes[n]));
    if (n >= 6 && n <= 8)
        return Item(n, static_cast<std::uint16_t>(0x471F + n - 6), im.Body(kKvnBytes2[n - 6]));
    if (n == 9) return Item(n, 0x4701, im.Pair(24));
    if (n >= 10 && n <= 15)
        return Item(n, static_cast<std::uint16_t>(0x4704 + n - 10), im.Pair(kKvnPairs[n - 10]));
    if (n >= 16 && n <= 24)
        return Item(n, static_cast<std::uint16_t>(0x470C + n - 16), im.Pair(kKvnPairs2[n - 16]));
    if (n == 25 || n == 26)
        return Item(n, static_cast<std::uint16_t>(0x4702 + n - 25), im.Pair(100 + 2 * (n - 25)));
    return std::nullopt;
}

// KV7 item n writes image word WordOf(n) to that word's own register.
int Kv7WordOf(int n) {
    switch (n) {
        case 0:
            return kKv7InputType;
        case 1:
            return 57;
        case 2:
            return kKv7RangeUpper;
        case 3:
            return kKv7RangeLower;
        case 4:
            return kKv7Sv;
        case 58:
            return 59;
        case 59:
            return 58;
        default:
            return n;
    }
}

std::optional<DownloadItem> Kv7Item(const ParameterFileImage& im, int n) {
    if (n < 0 || n >= kKv7Items) return std::nullopt;
    const int k = Kv7WordOf(n);
    int value = im.Kv7Word(k);
    if (n == 63) value &= 0x03;  // output inverse: bits 0 and 1 only
    return Item(n, Kv7ImageRegister(k), value,
                n == kKv7RemoteOffsetItem || n == kKv7RemoteGainItem);
}

bool Kv7PassedOver(const ParameterFileImage& im, const TransferStation& station, int n) {
    auto w = [&](int k) { return Signed(im.Kv7Word(k)); };
    switch (n) {
        case 1:
            return w(kKv7SvMode) >= 2 || w(kKv7InputType) >= 15;
        case 4:
            return w(kKv7Sv) > w(kKv7RangeUpper) || w(kKv7Sv) < w(kKv7RangeLower) ||
                   w(kKv7SvMode) >= 2;
        case 17:
        case 18:
            return w(kKv7ControlMode) != 2;
        case 59:
            return w(59) == 0;
        case 92:
            return (station.HardwareOptions & kRemoteInputOption) == 0 && w(kKv7SvMode) == 3;
        case kKv7RemoteOffsetItem:
        case kKv7RemoteGainItem:
            return w(n) > 999 || w(n) < -999;
        default:
            break;
    }
    return (n >= 23 && n <= 26) || n == 29 || n == 34 || (n >= 41 && n <= 46) ||
           (n >= 48 && n <= 56) || (n >= 81 && n <= 87) || (n >= 101 && n <= 103);
}

// The alarm limits of the panel are captioned "上限" and "下限" under the alarm's own label:
// the report names the alarm too ("警报二上限").
std::string_view AlarmLimitCaption(std::string_view name) {
    static constexpr std::string_view kCaptions[2][3] = {
        {KX_TR("警报一上限"), KX_TR("警报二上限"), KX_TR("警报三上限")},
        {KX_TR("警报一下限"), KX_TR("警报二下限"), KX_TR("警报三下限")}};
    const std::string_view heads[2] = {"UpLimit", "DnLimit"};
    for (int h = 0; h < 2; ++h) {
        if (!name.starts_with(heads[h])) continue;
        const char digit = name.back();
        if (digit >= '1' && digit <= '3') return kCaptions[h][digit - '1'];
    }
    return {};
}

std::string Hex4(std::uint16_t v) {
    char s[8];
    std::snprintf(s, sizeof s, "0x%04X", v);
    return s;
}

}  // namespace

int DownloadItemTotal(std::uint8_t model) {
    switch (model) {
        case link::kModelKvl:
            return kKvlItems;
        case link::kModelKvm:
            return kKvmItems;
        case link::kModelKvn:
            return kKvnItems;
        case link::kModelKv7:
            return kKv7Items;
        default:
            return 0;
    }
}

std::optional<DownloadItem> DownloadItemAt(const ParameterFileImage& image,
                                           const TransferStation& station, int n) {
    if (n < 0) return std::nullopt;
    switch (station.Model) {
        case link::kModelKvl:
            return KvlItem(image, n);
        case link::kModelKvm:
            return KvmItem(image, n);
        case link::kModelKvn:
            return KvnItem(image, n);
        case link::kModelKv7:
            return Kv7Item(image, n);
        default:
            return std::nullopt;
    }
}

std::optional<std::uint16_t> HeldItemValue(const ParameterFileImage& stationImage,
                                           const TransferStation& station, int n) {
    const std::optional<DownloadItem> item = station.Model == link::kModelKvm
                                                 ? KvmItem(stationImage, n, false)
                                                 : DownloadItemAt(stationImage, station, n);
    if (!item) return std::nullopt;
    return item->Value;
}

bool PassedOver(const ParameterFileImage& image, const TransferStation& station, int n) {
    switch (station.Model) {
        case link::kModelKvl:
            return n == kKvlKeyLockItem &&
                   !(image.Bytes[kVersionHighByte] == kKvlKeyLockImageVersion &&
                     station.FirmwareVersion >= kKvlKeyLockFirmware);
        case link::kModelKvn:
            return n >= kKvnFirstManualItem && image.Body(15) != kKvnManualControl;
        case link::kModelKv7:
            return Kv7PassedOver(image, station, n);
        default:
            return false;
    }
}

std::optional<DownloadItem> NextDownloadItem(const ParameterFileImage& image,
                                             const TransferStation& station, int counter) {
    for (int n = std::max(counter, 0); n < DownloadItemTotal(station.Model); ++n)
        if (!PassedOver(image, station, n)) return DownloadItemAt(image, station, n);
    return std::nullopt;
}

std::vector<PlannedItem> DownloadPlan(const ParameterFileImage& image,
                                      const TransferStation& station) {
    std::vector<PlannedItem> plan;
    for (int n = 0; n < DownloadItemTotal(station.Model); ++n) {
        const DownloadItem item = *DownloadItemAt(image, station, n);
        plan.push_back(
            {item, PassedOver(image, station, n), DownloadItemCaption(station.Model, item)});
    }
    return plan;
}

std::string DownloadItemCaption(std::uint8_t model, const DownloadItem& item) {
    if (item.Register == link::reg::shared::ParameterImagePort && model != link::kModelKvl) {
        char a[8];
        std::snprintf(a, sizeof a, "0x%02X", item.Value >> 8);
        return text::TrArg(transfer_text::ImagePortCaption, {a});
    }
    if (model == link::kModelKv7 && item.Register >= 0x1001 && item.Register <= 0x103C)
        return text::TrArg(transfer_text::ImageWordCaption,
                           {std::to_string(item.Register - 0x1001)});
    for (const auto rows : {TypedBoxRows(), ListRows()}) {
        for (const WriteRow& row : rows) {
            if (ColumnFor(row, model).Register != item.Register) continue;
            if (const std::string_view alarm = AlarmLimitCaption(row.Name); !alarm.empty())
                return text::Tr(alarm);
            if (const PanelControl* control = FindControl(row.Name)) {
                const std::string caption = CaptionOf(*control);
                if (!caption.empty()) return text::Tr(caption);
            }
        }
    }
    // The PD offset the panel shows but does not write.
    if (model != link::kModelKvl && item.Register == kPdOffsetRegister)
        if (const PanelControl* control = FindControl("PDOffset"))
            if (const std::string caption = CaptionOf(*control); !caption.empty())
                return text::Tr(caption);
    if (model == link::kModelKvm && item.Register >= 0x1017 && item.Register <= 0x101E)
        return text::TrArg(transfer_text::ExtendedCaption, {Hex4(item.Register)});
    // The bit word of KVM, KVN and KV7 (write permission, program and option bits).
    if (model != link::kModelKvl && item.Register == link::reg::shared::FunctionBits)
        return text::Tr(transfer_text::FunctionBitsCaption);
    return text::TrArg(transfer_text::RegisterCaption, {Hex4(item.Register)});
}

}  // namespace korvex::params
