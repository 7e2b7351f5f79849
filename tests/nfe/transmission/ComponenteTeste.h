// The fixture of the tests on the component's documents: layout 4.00, the production
// environment, nothing saved and the clock fixed at 25/03/2018 13:06.
#pragma once

#include <gtest/gtest.h>

#include <QDateTime>

#include "nfe/transmission/ZUZuNFe.h"
#include "platform/Clock.h"
#include "tests/nfe/model/DocumentoBase.h"

namespace ComponenteTeste {

class DocumentosNFe : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::SetFixed(QDateTime(QDate(2018, 3, 25), QTime(13, 6, 0)));
        TConfiguracoesNFe& c = nfe.Configuracoes();
        c.Geral().VersaoDF = ve400;
        c.WebServices().Ambiente = taProducao;
        c.Arquivos().Salvar = false;
    }
    void TearDown() override { Clock::SetFixed(QDateTime()); }

    // The writer tests' document with one item, in a new document of the collection.
    NotaFiscal& Nota()
    {
        NotaFiscal& n = nfe.NotasFiscais().Add();
        DocumentoBase::PreencheComItem(n.NFe);
        return n;
    }

    REVAzAZa nfe;
};

} // namespace ComponenteTeste
