// The precompiled header of the libraries without windows: the standard library, QtCore, QtSql.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include <QtCore>
#include <QtSql>
