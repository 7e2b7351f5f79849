// The quote report forms of the quote report window: the detailed listing
// (TfRelOrcamentoDetalhadoPeriodo, a group per quote), the salesperson summaries by payment type
// and by payment form, and the sector and sub-sector sums, which print as the receipt ones do
// over the quote datasets with the titles of the quotes. The plain listing and the listing per
// salesperson are the layouts of TfRelOrcamentoResumidoPeriodo.
#pragma once

#include "formparts/uFormBaseRelatorio.h"
#include "reports/uRelCupomDetalheSetorProduto.h"
#include "reports/uRelCupomResumoSetorProduto.h"

class TfRelOrcamentoDetalhadoPeriodo : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelOrcamentoDetalhadoPeriodo(QObject* owner = nullptr);
};

class TfRelOrcamentoResumoVendedor : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelOrcamentoResumoVendedor(QObject* owner = nullptr);
};

class TfRelOrcamentoResumoVendedorFPagto : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelOrcamentoResumoVendedorFPagto(QObject* owner = nullptr);
};

class TfRelOrcamentoResumoSetorProduto : public TfRelCupomResumoSetorProduto {
public:
    explicit TfRelOrcamentoResumoSetorProduto(QObject* owner = nullptr);
};

class TfRelOrcamentoDetalheSetorProduto : public TfRelCupomDetalheSetorProduto {
public:
    explicit TfRelOrcamentoDetalheSetorProduto(QObject* owner = nullptr);
};
