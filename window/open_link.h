#pragma once

#include <QString>

// The program's home page, without its scheme.
inline const QString HomePageAddress = QStringLiteral("balistrophe.example.org/");

// Opens a web address in the user's browser, adding "http://" when the address holds no such
// prefix in any case. True when the desktop took the request.
bool OpenLink(const QString& address);
