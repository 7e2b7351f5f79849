// What the sale, stock, consignment and invoice forms set on a print beyond the report base:
// each report with such a routine of its own implements one of these, and the form creates it
// by class name (Relatorios::Cria<I…>) without including it.
#pragma once

#include <QString>
#include <QStringList>

class Report;
class TClientDataSet;

// "TfRelOrdemServico": the four printed forms of one service order.
class IRelOrdemServico {
public:
    virtual ~IRelOrdemServico() = default;
    // The company's name, trade name, address and site / e-mail into the three sets of header labels.
    virtual void PreencheEmpresa() = 0;
};

// "TfRelOrcamento": the three prints of one quote.
class IRelOrcamento {
public:
    virtual ~IRelOrcamento() = default;
    // The company texts into the company band of the three layouts.
    virtual void EscreveEmpresa(const QString& razaoSocial, const QString& nomeFantasia, const QString& endereco,
                                const QString& siteEmail) = 0;
};

// "TfRelCupom": the receipt as an A4 report.
class IRelCupom {
public:
    virtual ~IRelCupom() = default;
    // A label's or memo's text in a layout.
    virtual void Texto(const QString& layout, const QString& controle, const QString& texto) = 0;
    virtual void Linhas(const QString& layout, const QString& controle, const QStringList& linhas) = 0;
};

// "TfRelEtiquetas5Colunas": the price labels on sheets.
class IRelEtiquetas {
public:
    virtual ~IRelEtiquetas() = default;
    // The expanded label rows (one row per label), set before a layout is previewed.
    virtual void SetDataSet(TClientDataSet* ds) = 0;
    // The layout of a label type of the generator (null for a type without one).
    virtual Report* ConfiguraTipo(int tipo, const QString& primeiraLinha) = 0;
};

// "TfRelNotaFiscal": the printed invoice.
class IRelNotaFiscal {
public:
    virtual ~IRelNotaFiscal() = default;
    // The instalment lines of both invoice memos.
    virtual void SetFaturas(const QStringList& linhas) = 0;
};

// "TfRelNotaFiscalResumidoPeriodo": the invoices of a period in short.
class IRelNotaFiscalResumidoPeriodo {
public:
    virtual ~IRelNotaFiscalResumidoPeriodo() = default;
    // The period caption.
    virtual void SetPeriodo(const QString& texto) = 0;
};
