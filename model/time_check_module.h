#pragma once

#include "model/time_check.h"

#include <QString>
#include <QStringList>

#include <memory>

// The time check is a module of its own, with Qt Network, loaded the first time the day
// window is opened: the program starts without either.
namespace TimeCheckModule {

// The function the module exports: a new TimeCheck, owned by the caller.
inline constexpr char EntryPoint[] = "kestrovaNewTimeCheck";

// Where the module is looked for, in order: beside the program (Windows, the build), then
// in the program's private folder of an installed Linux system. No other place is searched.
QStringList places();

// The time check of the first of `places` that loads. When none does, a checker that says
// so at each check, the window going on with the computer's clock.
std::unique_ptr<TimeCheck> load(const QStringList &places = TimeCheckModule::places());

} // namespace TimeCheckModule
