// Gives the remote-server handling of the data layer the program's own internet probe
// and external-address look-ups (the maker's site and the address pages of section
// `Internet` of ConfigCaminhos.ini). The start-up calls it once, before the connection check.
#pragma once

void InstalarServicosConexaoRemota();
