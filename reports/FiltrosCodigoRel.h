// The code filter rows that several report parameter forms share: client, salesperson,
// product, supplier, sector and sub-sector. Each row is the disabled code edit ("*" for all),
// its lookup button, the blue description ("____________________________" for all) and the
// navy "( * ) Para Todos" that puts both back. Codes come only from the lookups; the sector's
// "( * ) Para Todos" clears the sub-sector too.
#pragma once

#include <QObject>
#include <QString>
#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TfFormBaseParamRelatorio;

class TFiltrosCodigoRel : public QObject {
    Q_OBJECT
public:
    // The six rows into `grade` from row `linha` (six rows); the supplier row starts hidden.
    TFiltrosCodigoRel(TfFormBaseParamRelatorio* form, QGridLayout* grade, int linha);

    struct TLinha {
        QLabel* rotulo = nullptr;
        QLineEdit* codigo = nullptr;
        QPushButton* localiza = nullptr;
        QLabel* descricao = nullptr;
        QPushButton* paraTodos = nullptr;
        void SetVisible(bool v) const;
        bool Ativo() const;  // the trimmed code is not "*"
        void Limpa() const;
    };
    TLinha Cliente, Vendedor, Produto, Fornecedor, Setor, SubSetor;
    // The sector button opens the tree lookup whatever the general setting says.
    bool SetorSempreArvore = false;

    // The whole-number code of an active row (a row never holds anything else).
    static std::optional<int> Codigo(const TLinha& l);

    // "|Cliente = 12-ANA" " |Vendedor = 3-VERA" " |Produto = ..." " |Setor = ..." " |Sub-Setor = ..."
    // for the active rows.
    QString TextoParametros() const;
    // " | Cliente = 12" " | Vendedor(a) = 3" for the active rows.
    QString TextoOutros() const;

    void LocalizaCliente();
    void LocalizaVendedor();
    void LocalizaProduto();
    void LocalizaFornecedor();
    void LocalizaSetor();

private:
    TfFormBaseParamRelatorio* form_;
};
