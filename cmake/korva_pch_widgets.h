// The precompiled header of the libraries of windows and forms: the core one, QtGui, QtWidgets.
#pragma once
#include "korva_pch_core.h"
#include <QtGui>
#include <QtWidgets>
