// The import of supplier NF-e files ("Importa XML NF-e"): an NF-e the supplier issued, as its
// XML file or in the tax authority's TXT layout, is opened and reviewed (notes, recipients,
// items), the missing suppliers and products are registered for the chosen brand, the
// products' bar codes are updated from the note, and the notes are finally imported as
// incoming invoices ("N") or as receipts of the receipt type sTipoNota.
//
// The invoice and receipt forms create it by class name ("TfrmImportaXMLNfe"), set
// sTipoNota, show it modally and free it. The toolbar steps enable each other in order:
// open a file, "Incluir Produtos Novos", "&Atualizar Cód. Barras", "Importar NF-e".
//
// A file that cannot be read changes nothing: the loaded notes, the grids and the toolbar
// keep what the previous file gave them. Registering the new products runs in one
// transaction (all of the run's suppliers, NCM rows, products, links and stock rows, or
// none), as does the bar-code update.
#pragma once

#include <QDialog>
#include <QStringList>
#include <QStyledItemDelegate>
#include <memory>

#include "platform/ClientDataSet.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
class REVAzAZa;
class TListaNotasFiscais;
class TfrmMensagem;

class TfrmImportaXMLNfe;

// The brand of an item picked over its cell of the items grid: the window's brand list shown
// by description; a pick writes the brand's identifier into the item's ID and moves the
// window's brand list to it.
class TDelegateMarcaItem : public QStyledItemDelegate {
    Q_OBJECT
public:
    TDelegateMarcaItem(TfrmImportaXMLNfe* janela, QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    TfrmImportaXMLNfe* janela_;
};

class TfrmImportaXMLNfe : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString sTipoNota MEMBER sTipoNota)
public:
    explicit TfrmImportaXMLNfe(QWidget* owner = nullptr);
    ~TfrmImportaXMLNfe() override;

    // "N": import as incoming invoices; any other value: as receipts of that type.
    QString sTipoNota;

    // ---- the loaded notes and their views
    TListaNotasFiscais& NotasFiscais();
    TClientDataSet cdsNotasFiscaisEmitentes;
    TClientDataSet cdsNotasFiscaisDestinatatios;
    TClientDataSet cdsNFeItens;
    TClientDataSet cdsNovosProdutosCad;
    // The window's own brand list (the items grid's brands) and sector / sub-sector lists.
    TClientDataSet* cdsProduto_Marca = nullptr;
    TClientDataSet* cdsSetor = nullptr;
    TClientDataSet* cdsSubSetor = nullptr;
    // The products the last "Incluir Produtos Novos" created, as "5, 9, 12".
    static QString& ListaProdutosCriados();

    // ---- controls
    QAction *ac_abrir = nullptr, *ac_inlcuirnovos = nullptr, *ac_Atualizar = nullptr, *ac_importarNfe = nullptr, *ac_sair = nullptr;
    QLineEdit *edtQtdeNotas = nullptr, *edtQtItens = nullptr, *edtTotalNotas = nullptr;
    QComboBox* dbLookMarca = nullptr;  // over the main data module's brand list
    QPushButton* btnSetar = nullptr;
    // The lookup over the items grid's "Código Marca" cells (its editor is a combo named
    // "dbLookMarcaItem" over the window's brand list).
    TDelegateMarcaItem* delegateMarcaItem = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *tabItensKORVA = nullptr;
    QTableView *JvDBGrid2 = nullptr, *GridDestinatario = nullptr, *GridItens = nullptr, *GridProdutosKORVA = nullptr;
    QComboBox *cbSetor = nullptr, *cbSubSetor = nullptr;
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr;

    // ---- events
    void FormShow();
    void ac_abrirExecute();
    void ac_inlcuirnovosExecute();
    void ac_AtualizarExecute();
    void ac_importarNfeExecute();
    void btnSetarClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    // The note the issuers grid stands on narrows the recipients and the items.
    void JvDBGrid2CellClick();

    // The brand on which the main data module's brand list stands (0: none).
    int MarcaEscolhida() const;
    // Moves the main data module's brand list to the brand (and the current item's too).
    void EscolherMarca(int idMarca);

    // The items grid's column of the item brand ("Código Marca").
    int ColunaMarcaItem() const;

    // The product CST text of an ICMS CST of the NF-e model.
    static QString CSTProduto(int origem, int cst, int csosn = 0);

protected:
    void showEvent(QShowEvent* e) override;
    // After each product "Incluir Produtos Novos" inserted (a test watches the run here).
    virtual void ProdutoIncluido(int /*idProduto*/) {}

private:
    void montarTela();
    void criarDatasets();
    bool carregarArquivo(const QString& arquivo);
    void preencherNotas(TfrmMensagem& painel);
    void preencherItens(TfrmMensagem& painel);
    void filtrarNotaAtual();
    void preencherMarcas();
    void aplicarSetor(const char* campo, int valor);
    int localizarProduto(const QString& cProd, int marca);
    class ProdutosDaMarca;

    std::unique_ptr<REVAzAZa> ZUZuNFe;
    QStringList criados_;
};

// What the invoice ("N") and receipt ("C") forms do for "Importar XML/TXT NF-e": the window
// created by its class name (the form factory's, this class when none is registered), its
// sTipoNota set, shown modally and freed.
void AbrirImportaXMLNfe(QWidget* owner, const QString& sTipoNota);
