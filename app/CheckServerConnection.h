#pragma once

#include <QString>

class QWidget;
class Settings;

// The main window's hidden "Check Server Connection": connects to the agency's
// server, asks its ServerConnection method and tells the user. Every failure
// becomes the one "not responding" message; nothing stays connected.
namespace ServerCheck {

inline const QString kSucceeded = QStringLiteral("Connection Succeeded");
inline const QString kNotResponding = QStringLiteral(
    "Server is not responding. Please check your internet connection / firewall settings and try again later.");

}  // namespace ServerCheck

void CheckServerConnection(const Settings& settings, QWidget* parent = nullptr);
