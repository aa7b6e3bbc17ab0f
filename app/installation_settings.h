#pragma once
// The connection's installation settings: the database, user and password that
// stand until the window connects. They come from the environment
// (QUENLITH_DATABASE, QUENLITH_USER, QUENLITH_PASSWORD); the program holds no
// password of its own.

#include <QString>

namespace quenlith {

struct InstallationSettings {
    QString database;
    QString user;
    QString password;
};

InstallationSettings ReadInstallationSettings();

} // namespace quenlith
