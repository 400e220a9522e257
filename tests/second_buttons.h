#pragma once

// The window's second buttons and the table row each passes to the relative view: the
// seconds in its caption minus 20. The tests name every base second from here.
struct SecondButton {
    const char *name;
    int baseRow;
};

// clang-format off
inline constexpr SecondButton SecondButtons[] = {
    {"btn2_25S", 5},    {"btn3_30S_", 10},  {"btn4_35S_", 15},  {"btn21_36S_", 16}, {"btn22_38S_", 18},
    {"btn5_40S_", 20},  {"btn6_42S_", 22},  {"btn7_43S_", 23},  {"btn8_44s_", 24},  {"btn9_45S_", 25},
    {"btn10_46S_", 26}, {"btn11_47S_", 27}, {"btn12_48S_", 28}, {"btn13_49S_", 29}, {"btn14_50S_", 30},
    {"btn15_51S_", 31}, {"btn16_52s_", 32}, {"btn17_53S_", 33}, {"btn18_54S_", 34}, {"btn19_55S_", 35},
    {"btn20_56S_", 36},
};
// clang-format on
