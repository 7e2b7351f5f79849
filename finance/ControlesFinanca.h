// The small controls the money forms build alike: buttons that never take Enter for
// themselves, bold right-aligned amount labels, date fields with their calendar and
// read-only row grids.
#pragma once

class QDateEdit;
class QLabel;
class QPushButton;
class QString;
class QTableView;
class QWidget;

namespace controles_financa {

QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto);
// An amount shown in a sunken box, bold and right-aligned.
QLabel* RotuloValor(QWidget* pai, const char* nome);
// A date field starting on today, dd/MM/yyyy with its calendar.
QDateEdit* CampoData(QWidget* pai, const char* nome);
// A grid of whole rows, not editable, without row numbers, its last column stretched.
QTableView* Grade(QWidget* pai, const char* nome);

}  // namespace controles_financa
