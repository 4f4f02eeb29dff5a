// The labels the operators know the controllers' value boxes by, written out here by hand
// (box name -> label text, blanks and punctuation as the controllers' manuals print them), so
// that the catalogue, the window and korvex-cli params show are each held against them.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace korvex::params::testing {

inline const std::vector<std::pair<std::string, std::string>>& OperatorBoxLabels() {
    static const std::vector<std::pair<std::string, std::string>> labels = {
        {"RangeHi", "输入上限"},
        {"RangeLo", "输入下限"},
        {"UpLimit1", "上限"},
        {"UpLimitX1", "上限"},
        {"DnLimit1", "下限"},
        {"DnLimitX1", "下限"},
        {"UpLimit2", "上限"},
        {"UpLimitX2", "上限"},
        {"DnLimit2", "下限"},
        {"DnLimitX2", "下限"},
        {"UpLimit3", "上限"},
        {"UpLimitX3", "上限"},
        {"DnLimit3", "下限"},
        {"DnLimitX3", "下限"},
        {"Pb", "比例带 P"},
        {"Ti", "积分时间 I"},
        {"Td", "微分时间 D"},
        {"IOffset", "积分默认值"},
        {"Coeff", "P 系数"},
        {"DeadBand1", "不作动区"},
        {"DeadBand2", "不作动区"},
        {"Hyst1", "调节感度1"},
        {"Hyst2", "调节感度2"},
        {"CurrHi", "输出上限调整"},
        {"CurrLo", "输出下限调整"},
        {"HCPeriod1", "控制周期 1"},
        {"HCPeriodPID1", "控制周期 1"},
        {"HCPeriod2", "控制周期 2"},
        {"HCPeriodPID2", "控制周期 2"},
        {"OUTQ1", "输出一 %"},
        {"OUTQ2", "输出二 %"},
        {"PVTune", "输入补偿值"},
        {"RTDOfs", "RTD补偿值"},
        {"RTDGain", "RTD增益"},
        {"TCOfs", "TC补偿值"},
        {"TCGain", "TC增益"},
        {"ColdJ", "冷接点补偿"},
        {"mVOfs", "模拟补偿值"},
        {"mVGain", "模拟增益"},
        {"PVFilterRange", "滤波因子/范围"},
        {"SVSlope", "SV 斜率/单位"},
        {"DLSetX1", "延迟"},
        {"DLSetX2", "延迟"},
        {"DLSetX3", "延迟"},
        {"Out1LimitH", "控制一上/下限"},
        {"Out1LimitL", "控制一上/下限"},
        {"Out2LimitH", "控制二上/下限"},
        {"Out2LimitL", "控制二上/下限"},
        {"WaitTemper", "等候温度/时间"},
        {"WaitTime", "等候温度/时间"},
        {"ProgStartSlope", "开始斜率"},
        {"CurrX1Hi", "输出一上/下限"},
        {"CurrX1Lo", "输出一上/下限"},
        {"CurrX2Hi", "输出二上/下限"},
        {"CurrX2Lo", "输出二上/下限"},
        {"CurrX3Hi", "Retrs.上/下限"},
        {"CurrX3Lo", "Retrs.上/下限"},
        {"RemoteOfs", "Remo.补偿/增益"},
        {"RemoteGain", "Remo.补偿/增益"},
        {"FuzzyGain", "Fuzzy增益"},
        {"FuzzyDeadband", "Fuzzy不作动区"},
        {"RemoteTop", "Remote上限"},
        {"RemoteBottom", "Remote下限"},
        {"PIDitemX", "PID组别"},
    };
    return labels;
}

}  // namespace korvex::params::testing
