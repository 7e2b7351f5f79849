// Texts of the product family's branding, kept in one place: titles, the running-
// instance title and the maker's contact line.
#pragma once

#include <QString>

struct TBranding {
    // Name of the running-instance lock and the message shown when another copy of the
    // program from the same installation already runs for the same user.
    QString tituloInstancia = QStringLiteral("Korva");
    QString mensagemInstancia = QStringLiteral("O programa Korva já está sendo executado");
    QString tituloAplicacao = QStringLiteral("Korva - Eventos");
    QString tituloJanela = QStringLiteral("Korva - Administração Buffet (Edição Brisal)");
    QString tituloLongo = QStringLiteral("Korva - Sistema de Gestão Comercial - Buffet Infantil e Eventos");
    QString foneSuporte = QStringLiteral("(00) 00000-0000");
    QString emailContato = QStringLiteral("contato@korva.com.br");
};

// The branding in force (one object for the whole program).
TBranding& Branding();
