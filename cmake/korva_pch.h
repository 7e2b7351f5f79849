// Headers that nearly every unit includes; compiled once for the whole build.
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
#include <QtGui>
#include <QtWidgets>
#include <QtSql>
