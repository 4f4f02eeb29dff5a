// Which register each parameter control of the panel writes, per family, and how a typed box
// turns its text into the register word. The KVL has its own layout of the main block; KVM,
// KVN and KV7 share one, with the KV7's own rows where it differs. Registers of the KV7's
// 0x1100 block and its PID rows exist on a KV7 only.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvex::params {

inline constexpr std::uint16_t kNoRegister = 0;

// A typed value is written as read (scaled by its places) or whole (the tenth dropped).
enum class Scale : std::uint8_t { AsRead, Whole };

// Decimal places a typed box reads its text with. Kv7Station: on a KV7 with a linear input
// (unit 2) the station's own decimal-point setting, else one place; one place on the others.
enum class Places : std::uint8_t { One, Two, Three, Kv7Station };

struct RegisterColumn {
    std::uint16_t Register = kNoRegister;
    Scale Scaling = Scale::AsRead;
};

// One edit box (or one list) and its register on each family.
struct WriteRow {
    std::string_view Name;
    Places Reading = Places::One;
    RegisterColumn KvmKvn;
    RegisterColumn Kv7;
    RegisterColumn Kvl;
    // The unlock word goes to the guard register first.
    bool Guarded = false;
};

// The column of `row` for the station's model letter; no register for an unknown model.
RegisterColumn ColumnFor(const WriteRow& row, std::uint8_t model);

std::span<const WriteRow> TypedBoxRows();
std::span<const WriteRow> ListRows();
// nullptr for a control that writes nothing (PDOffset is display only).
const WriteRow* FindTypedBox(std::string_view name);
const WriteRow* FindList(std::string_view name);

// The most characters an edit box takes: 5, FuzzyGain 2, WaitTime 3, and 6 in the six KV7
// boxes that a three-decimal setting widens.
int MaxInputLength(std::string_view name, std::uint8_t model, int decimalSetting);

}  // namespace korvex::params
