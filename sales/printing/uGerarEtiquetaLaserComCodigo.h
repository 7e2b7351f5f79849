// "Gerar Grade de  Etiquetas ( Jato de Tinta / Laser ) com Código": a list of price labels
// (code, description, reference, price, copies) kept from one run to the next in
// "etiquetaprecocodbarraLonga.xml" of the program's folder, filled one product at a time or
// from the items of an entry invoice, and printed on label sheets by TfRelEtiquetas5Colunas.
//
// The list file is this program's own XML (UTF-8):
//   <etiquetas versao="1">
//     <etiqueta codigo="7891234567895" descricao="BALAO" referencia="REF-1" preco="12.50" quantidade="3"/>
//   </etiquetas>
// one element per list row, the price and the quantity written with a full stop and no
// thousands separator. The expanded labels of the last preview go to "Etiquetas.xml" in the
// same form, with an "id" attribute and no quantity. A file that cannot be read leaves an
// empty list; nothing else is touched.
#pragma once

#include <QString>
#include <memory>

#include "platform/Money.h"
#include "shell/base/uBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TClientDataSet;
class TRadioGroup;

class TfGerarEtiquetaLaserComCodigo : public TfBase {
    Q_OBJECT
public:
    explicit TfGerarEtiquetaLaserComCodigo(QWidget* parent = nullptr);
    ~TfGerarEtiquetaLaserComCodigo() override;

    // The list (CDS) and the expanded labels (CDSEtiqueta).
    TClientDataSet* CDS = nullptr;
    TClientDataSet* CDSEtiqueta = nullptr;

    QLineEdit* edtCodigoBarra = nullptr;
    QLineEdit* edtPreco = nullptr;
    QLineEdit* edtQuantidade = nullptr;
    QLabel* lblDescricao = nullptr;
    QLabel* lblReferencia = nullptr;
    QPushButton* bbLocalizaProduto = nullptr;
    QPushButton* bbInserir = nullptr;
    QTableView* Grid = nullptr;
    QPushButton* sbPrimeiro = nullptr;
    QPushButton* sbAnterior = nullptr;
    QPushButton* sbProximo = nullptr;
    QPushButton* sbUltimo = nullptr;
    QPushButton* sbApagar = nullptr;
    QLabel* lblTotalEtiquetas = nullptr;
    QLabel* lblFolhas = nullptr;
    QLineEdit* edtLinha1 = nullptr;
    QLineEdit* edtLinha2 = nullptr;
    QLineEdit* edtTipoPagto1 = nullptr;
    QLineEdit* edtTipoPagto2 = nullptr;
    QLineEdit* edtTipoPagto3 = nullptr;
    QPushButton* bbSalvarInfo = nullptr;
    TRadioGroup* rgTipoEtiqueta = nullptr;
    QPushButton* bbVisualizar = nullptr;
    QPushButton* bbImportar = nullptr;
    QPushButton* bbLimpar = nullptr;
    QPushButton* bbSair = nullptr;

    // Files of the program's folder.
    static QString ArquivoLista();
    static QString ArquivoEtiquetas();
    static QString ArquivoIni();

    void FormShow();
    void edtCodigoBarraExit();
    void bbLocalizaProdutoClick();
    // True when the row went into the list.
    bool bbInserirClick();
    void CalcularTotais();
    void bbVisualizarClick();
    void bbImportarClick();
    void bbLimparClick();
    void bbSalvarInfoClick();
    void bbSairClick();
    // Rebuilds the expanded labels from the list.
    void GerarEtiquetas();

    // The list file.
    void SalvarLista();
    void CarregarLista();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Appends one row; an empty text when done, else the reason it was refused.
    QString inserir(const QString& codigo, const Money& preco, const Money& quantidade, const QString& descricao,
                    const QString& referencia);
    void limpaEntrada();
    void mostraProduto(TClientDataSet& p);
    bool salvo_ = false;
};
