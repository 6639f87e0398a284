#pragma once
// The application frame `Main`: the multiple-document window every task's window lives in, with
// the menu bar, the status bar, the background picture and the first records of `compania` and
// `default`. It starts the main menu, lives for the whole run, and when it is closed every other
// task is closed down before it returns.

#include "tasks/task.h"

#include <QString>

class QMainWindow;

namespace orv::app {

inline constexpr const char* frameCaption = "Orvanel Punto de Venta";
inline constexpr const char* modelCompanyName = "Empresa Modelo";
// The background picture, looked for in the configuration folder.
inline constexpr const char* backgroundPictureName = "fondo.bmp";

// The frame while Main runs; nullptr otherwise.
QMainWindow* runningFrame();

} // namespace orv::app

namespace orv {

Proc Main();

} // namespace orv
