// The export of several receipts of one client as one NF-e in the tax authority's TXT layout
// (the own writer of fiscal/txt): the operator picks a client and a period, searches the
// validated receipts still in edition, marks some and presses "Gerar". The receipt form opens
// it modally by class name ("Gerar NF-e em texto Várias Notas").
//
// The export is one transaction: the next NF-e number of the company's main series is taken
// under the sequence's lock, every marked receipt gets that number and series and is marked
// "I" (Integra txt SEFAZ), and the file is written before the commit and removed when the
// transaction does not commit. The file is then stored in the fiscal files' database.
#pragma once

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TClientDataSet;

class TfrmGerarTXTVariasNotas : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGerarTXTVariasNotas(QWidget* parent = nullptr);
    ~TfrmGerarTXTVariasNotas() override;

    QLabel* LMensagem = nullptr;
    QLabel* Imagem = nullptr;
    QDateEdit* dtIni = nullptr;
    QDateEdit* dtFim = nullptr;
    QLineEdit* edtCodigoCliente = nullptr;
    QPushButton* bbLocalizaCliente = nullptr;
    QLabel* LabelCliente = nullptr;
    QLabel* LClienteDescricao = nullptr;
    QPushButton* bbLocalizar = nullptr;
    QPushButton* sbMTodos = nullptr;
    QPushButton* sbDTodos = nullptr;
    QPushButton* sbInverter = nullptr;
    QTableView* Grid = nullptr;
    QPushButton* bbGravar = nullptr;
    QPushButton* bbCancelar = nullptr;

    // Event handlers.
    void FormShow();
    void bbLocalizaClienteClick();
    void LabelClienteDblClick();
    void bbLocalizarClick();
    void bbGravarClick();
    void bbCancelarClick();
    void GridCellClick(int linha, int coluna);
    void sbMTodosClick();
    void sbDTodosClick();
    void sbInverterClick();

    void MarcarDesmarcarTodos(TClientDataSet& sDataSet, bool pMarcar);
    void MarcarDesmarcarInverter(TClientDataSet& sDataSet);
    void Acao_Marcacao();
    void GerarTXTVariasNotas();
    // The grid's (model) column of the mark; -1 before the first search.
    int ColunaMarca() const;

    // The client chosen ("*" for none) and the message of the refusal.
    static const QString kNenhumCliente;
    static const QString kSemNome;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool clienteEscolhido();
    void mostraColunas();
    bool shown_ = false;
};
