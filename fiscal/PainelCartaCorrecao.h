// The correction letters' panel that the receipt's and the invoice form's fiscal pages share:
// the letters' grid, the text of the selected letter and the row of the letters' buttons.
#pragma once

class QPlainTextEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;
class QWidget;

namespace PainelCartaCorrecao {

// The letters' grid: read only, one whole row selected at a time, the last column stretched.
QTableView* NovaGrade(QWidget* pai, const char* nome);

// The form's buttons of the letters, in their order on the row.
struct Botoes {
    QPushButton*& inserir;
    QPushButton*& alterar;
    QPushButton*& excluir;
    QPushButton*& salvar;
    QPushButton*& cancelar;
    QPushButton*& enviar;
    QPushButton*& visualizar;
    const char* nomeVisualizar;  // the object name the form gives its view button
};

// Below what `l` holds: the caption "Texto da correção", the read-only text of the letter
// (edtCCe) and the row of buttons, "Visualizar CC-e" disabled until letters are shown.
QPlainTextEdit* TextoEBotoes(QWidget* pai, QVBoxLayout* l, const Botoes& b);

}  // namespace PainelCartaCorrecao
