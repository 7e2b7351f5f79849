// The tax, unit, NCM, brand and sector rows (ids 900, sector 0) a test product refers to,
// written with update-or-insert so that a fixture may write them over its own.
#pragma once

#include <QStringList>

namespace korva::test {

inline QStringList CadastrosDeProduto()
{
    return {QStringLiteral("update or insert into ICMS (ID, PORCICMS) values (900, 18) matching (ID)"),
            QStringLiteral("update or insert into UNIDADEMEDIDA (ID, DESCRICAO) values (900, 'UN') matching (ID)"),
            QStringLiteral("update or insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) values (900, '95059000', 'Festa') "
                           "matching (ID)"),
            QStringLiteral("update or insert into PRODUTO_MARCA (ID, DESCRICAO) values (900, 'Marca') matching (ID)"),
            QStringLiteral("update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (0, 'Geral') matching (IDSETOR)")};
}

}  // namespace korva::test
