// A trigger that makes every insert into (or update of) a table fail as the engine fails a
// text longer than its column ("string right truncation"), for the tests that check that the
// user reads such a refusal in Portuguese and not in the engine's words.
#pragma once

#include <QString>

namespace korva::test {

inline QString TextoLongoNaTabela(const QString& tabela, const QString& quando = QStringLiteral("insert"))
{
    return QStringLiteral("create trigger TR_TESTE_TEXTO_LONGO for %1 active before %2 position 0 as "
                          "declare variable curto varchar(2); begin curto = 'texto longo demais'; end")
        .arg(tabela, quando);
}

// What the user reads for it, and words of the engine that must not reach the user.
inline const char* kAvisoTextoLongo = "Um texto é maior do que o campo comporta";
inline bool TextoDoMotor(const QString& aviso)
{
    return aviso.contains(QLatin1String("truncation")) || aviso.contains(QLatin1String("arithmetic exception"));
}

}  // namespace korva::test
