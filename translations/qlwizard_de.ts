<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>HistoryView</name>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>any</source>
        <translation>alle</translation>
    </message>
    <message>
        <source>any date</source>
        <translation>jedes Datum</translation>
    </message>
    <message>
        <source>Serial number:</source>
        <translation>Seriennummer:</translation>
    </message>
    <message>
        <source>Station:</source>
        <translation>Station:</translation>
    </message>
    <message>
        <source>Result:</source>
        <translation>Ergebnis:</translation>
    </message>
    <message>
        <source>Since:</source>
        <translation>Seit:</translation>
    </message>
    <message>
        <source>Export to CSV...</source>
        <translation>Als CSV exportieren...</translation>
    </message>
    <message>
        <source>Run %1 of %2 (model %3) on %4, port %5, profile %6 (SHA-256 %7)</source>
        <translation>Lauf %1 von %2 (Modell %3) an %4, Port %5, Profil %6 (SHA-256 %7)</translation>
    </message>
    <message>
        <source>Requested: %1</source>
        <translation>Verlangt: %1</translation>
    </message>
    <message>
        <source>Written: %1</source>
        <translation>Geschrieben: %1</translation>
    </message>
    <message>
        <source>Read back: %1</source>
        <translation>Zurückgelesen: %1</translation>
    </message>
    <message>
        <source>Mismatches: %1</source>
        <translation>Abweichungen: %1</translation>
    </message>
    <message>
        <source>Ended: %1</source>
        <translation>Beendet: %1</translation>
    </message>
    <message>
        <source>Unable to write %1</source>
        <translation>%1 konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>The newest %1 runs are shown; narrow the filter for others.</source>
        <translation>Die neuesten %1 Läufe werden gezeigt; für andere den Filter enger fassen.</translation>
    </message>
    <message>
        <source>Started (UTC)</source>
        <translation>Begonnen (UTC)</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>Slot</source>
        <translation>Platz</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Bediener</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Grund</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Value must be a decimal number between 0 and 255.</source>
        <translation>Der Wert muss eine Dezimalzahl zwischen 0 und 255 sein.</translation>
    </message>
    <message>
        <source>Value must be a decimal number between 0 and 208.</source>
        <translation>Der Wert muss eine Dezimalzahl zwischen 0 und 208 sein.</translation>
    </message>
    <message>
        <source>Network Key Error</source>
        <translation>Fehler beim Netzschlüssel</translation>
    </message>
    <message>
        <source>Value must be a decimal number less than 255.</source>
        <translation>Der Wert muss eine Dezimalzahl kleiner als 255 sein.</translation>
    </message>
    <message>
        <source>Minimum Packet Error</source>
        <translation>Fehler bei der minimalen Paketgröße</translation>
    </message>
    <message>
        <source>Packet Retry Error</source>
        <translation>Fehler bei den Paketwiederholungen</translation>
    </message>
    <message>
        <source>Maximum Packet Error</source>
        <translation>Fehler bei der maximalen Paketgröße</translation>
    </message>
    <message>
        <source>1200 is not valid for a KRX420 radio</source>
        <translation>1200 ist für ein Funkmodem KRX420 nicht zulässig</translation>
    </message>
    <message>
        <source>1200 is not valid for a KRX6350 radio</source>
        <translation>1200 ist für ein Funkmodem KRX6350 nicht zulässig</translation>
    </message>
    <message>
        <source>Baudrate Error</source>
        <translation>Fehler bei der Baudrate</translation>
    </message>
    <message>
        <source>BASE</source>
        <translation>BASIS</translation>
    </message>
    <message>
        <source>REPEATER</source>
        <translation>REPEATER</translation>
    </message>
    <message>
        <source>ROOT</source>
        <translation>ROOT</translation>
    </message>
    <message>
        <source>REMOTE</source>
        <translation>AUSSENSTELLE</translation>
    </message>
    <message>
        <source>Base Parameters</source>
        <translation>Parameter der Basis</translation>
    </message>
    <message>
        <source>Repeater Parameters</source>
        <translation>Parameter des Repeaters</translation>
    </message>
    <message>
        <source>Root Parameters</source>
        <translation>Parameter der Root-Station</translation>
    </message>
    <message>
        <source>Remote Parameters</source>
        <translation>Parameter der Außenstelle</translation>
    </message>
    <message>
        <source>The radio does not answer.  Please check the connection and try again.</source>
        <translation>Das Funkmodem antwortet nicht.  Bitte die Verbindung prüfen und erneut versuchen.</translation>
    </message>
    <message>
        <source>No Radio</source>
        <translation>Kein Funkmodem</translation>
    </message>
    <message>
        <source>This tool cannot run with unit set in Point-Multipoint mode.</source>
        <translation>Dieses Werkzeug läuft nicht, solange das Gerät auf Punkt-zu-Mehrpunkt eingestellt ist.</translation>
    </message>
    <message>
        <source>Range Error</source>
        <translation>Fehler bei der Reichweite</translation>
    </message>
    <message>
        <source>This tool cannot run with Transmit Delay set to something other than 0.</source>
        <translation>Dieses Werkzeug läuft nur mit einer Sendeverzögerung von 0.</translation>
    </message>
    <message>
        <source>Transmit Delay Error</source>
        <translation>Fehler bei der Sendeverzögerung</translation>
    </message>
    <message>
        <source>This tool cannot run with Minimum Packet set to something other than 1.</source>
        <translation>Dieses Werkzeug läuft nur mit einer minimalen Paketgröße von 1.</translation>
    </message>
    <message>
        <source>This tool might not display valid data unless in Point-Point mode</source>
        <translation>Dieses Werkzeug zeigt möglicherweise nur im Punkt-zu-Punkt-Betrieb gültige Daten an</translation>
    </message>
    <message>
        <source>PP Problem</source>
        <translation>Problem Punkt-zu-Punkt</translation>
    </message>
    <message>
        <source>This tool cannot run in DNP3 mode.  Please switch mode and try again.</source>
        <translation>Dieses Werkzeug läuft nicht im DNP3-Betrieb.  Bitte die Betriebsart wechseln und erneut versuchen.</translation>
    </message>
    <message>
        <source>DNP3 Error</source>
        <translation>DNP3-Fehler</translation>
    </message>
    <message>
        <source>This tool might not show the correst data if the link light is not present.  Do you wish to continue?</source>
        <translation>Ohne Verbindungsanzeige zeigt dieses Werkzeug möglicherweise falsche Daten an.  Trotzdem fortfahren?</translation>
    </message>
    <message>
        <source>No link</source>
        <translation>Keine Funkverbindung</translation>
    </message>
    <message>
        <source>This tool might not show the correct data if DCD is not present.  Do you wish to continue?</source>
        <translation>Ohne DCD zeigt dieses Werkzeug möglicherweise falsche Daten an.  Trotzdem fortfahren?</translation>
    </message>
    <message>
        <source>No DCD</source>
        <translation>Kein DCD</translation>
    </message>
    <message>
        <source>This tool cannot run with Minimum Packet size set to something other than 0.</source>
        <translation>Dieses Werkzeug läuft nur mit einer minimalen Paketgröße von 0.</translation>
    </message>
    <message>
        <source>This tool cannot run with Baudrate set to a value less than 9600</source>
        <translation>Dieses Werkzeug läuft nicht mit einer Baudrate unter 9600</translation>
    </message>
    <message>
        <source>Could not write data to comm port please check cable and radio power.</source>
        <translation>Es konnten keine Daten an die Schnittstelle gesendet werden.  Bitte Kabel und Stromversorgung des Funkmodems prüfen.</translation>
    </message>
    <message>
        <source>Comm Port Write Problem</source>
        <translation>Schreibfehler an der Schnittstelle</translation>
    </message>
    <message>
        <source>An I/O error occurred during communications with the device.</source>
        <translation>Bei der Kommunikation mit dem Gerät ist ein E/A-Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>I/O Error</source>
        <translation>E/A-Fehler</translation>
    </message>
    <message>
        <source>The requested mode is not supported.</source>
        <translation>Die angeforderte Betriebsart wird nicht unterstützt.</translation>
    </message>
    <message>
        <source>Mode Error</source>
        <translation>Fehler bei der Betriebsart</translation>
    </message>
    <message>
        <source>The hardware detected a break condition.</source>
        <translation>Die Hardware hat ein Break-Signal erkannt.</translation>
    </message>
    <message>
        <source>Break Error</source>
        <translation>Break-Fehler</translation>
    </message>
    <message>
        <source>The hardware detected a framing error.</source>
        <translation>Die Hardware hat einen Rahmenfehler erkannt.</translation>
    </message>
    <message>
        <source>Framing Error</source>
        <translation>Rahmenfehler</translation>
    </message>
    <message>
        <source>An input buffer overflow has occurred.</source>
        <translation>Der Eingangspuffer ist übergelaufen.</translation>
    </message>
    <message>
        <source>Input Buffer Error</source>
        <translation>Fehler im Eingangspuffer</translation>
    </message>
    <message>
        <source>The application tried to transmit a character, but the output buffer was full.</source>
        <translation>Das Programm wollte ein Zeichen senden, aber der Ausgangspuffer war voll.</translation>
    </message>
    <message>
        <source>Output Buffer Error</source>
        <translation>Fehler im Ausgangspuffer</translation>
    </message>
    <message>
        <source>A character-buffer overrun has occurred.</source>
        <translation>Der Zeichenpuffer ist übergelaufen.</translation>
    </message>
    <message>
        <source>Overrun Error</source>
        <translation>Überlauffehler</translation>
    </message>
    <message>
        <source>The hardware detected a parity error.</source>
        <translation>Die Hardware hat einen Paritätsfehler erkannt.</translation>
    </message>
    <message>
        <source>Rx Parity Error</source>
        <translation>Paritätsfehler beim Empfang</translation>
    </message>
    <message>
        <source>Loss of Power to Radio</source>
        <translation>Stromausfall am Funkmodem</translation>
    </message>
    <message>
        <source>Cable Disconnected from Radio</source>
        <translation>Kabel vom Funkmodem getrennt</translation>
    </message>
    <message>
        <source>Error reading comm port status.</source>
        <translation>Fehler beim Lesen des Schnittstellenstatus.</translation>
    </message>
    <message>
        <source>Comm Port Status Problem</source>
        <translation>Problem mit dem Schnittstellenstatus</translation>
    </message>
    <message>
        <source>Error reading comm port data.</source>
        <translation>Fehler beim Lesen der Schnittstellendaten.</translation>
    </message>
    <message>
        <source>Comm Port Read Problem</source>
        <translation>Lesefehler an der Schnittstelle</translation>
    </message>
    <message>
        <source>Operate Radio in Entire band (902-926MHz)</source>
        <translation>Betrieb im gesamten Band (902-926 MHz)</translation>
    </message>
    <message>
        <source>Operate Radio in Sub-band (902-924MHz)</source>
        <translation>Betrieb im Teilband (902-924 MHz)</translation>
    </message>
    <message>
        <source>Operate Radio in Entire band</source>
        <translation>Betrieb im gesamten Band</translation>
    </message>
    <message>
        <source>Avoids bands 1 &amp; 2 for 802.11b</source>
        <translation>Ohne die Bänder 1 und 2 von 802.11b</translation>
    </message>
    <message>
        <source>Avoids bands 3 &amp; 4 for 802.11b</source>
        <translation>Ohne die Bänder 3 und 4 von 802.11b</translation>
    </message>
    <message>
        <source>Avoids bands 5 &amp; 6 for 802.11b</source>
        <translation>Ohne die Bänder 5 und 6 von 802.11b</translation>
    </message>
    <message>
        <source>Avoids bands 7 &amp; 8 for 802.11b</source>
        <translation>Ohne die Bänder 7 und 8 von 802.11b</translation>
    </message>
    <message>
        <source>Avoids bands 9 &amp; 10 for 802.11b</source>
        <translation>Ohne die Bänder 9 und 10 von 802.11b</translation>
    </message>
    <message>
        <source>Avoids bands 11 &amp; 12 for 802.11b</source>
        <translation>Ohne die Bänder 11 und 12 von 802.11b</translation>
    </message>
    <message>
        <source>Operate Radio in French band</source>
        <translation>Betrieb im französischen Band</translation>
    </message>
    <message>
        <source>Operate Radio in 802.11b Channel 1 band</source>
        <translation>Betrieb im Band von 802.11b-Kanal 1</translation>
    </message>
    <message>
        <source>Operate Radio in 802.11b Channel 6 band</source>
        <translation>Betrieb im Band von 802.11b-Kanal 6</translation>
    </message>
    <message>
        <source>Operate Radio in 802.11b Channel 11 band</source>
        <translation>Betrieb im Band von 802.11b-Kanal 11</translation>
    </message>
</context>
<context>
    <name>RfToolsController</name>
    <message>
        <source>Cannot establish communications with base radio</source>
        <translation>Keine Verbindung zur Basis</translation>
    </message>
    <message>
        <source>Cannot Find Base Radio</source>
        <translation>Basis nicht gefunden</translation>
    </message>
    <message>
        <source>Poor communication with base radio.</source>
        <translation>Schlechte Verbindung zur Basis.</translation>
    </message>
    <message>
        <source>Poor Comm</source>
        <translation>Schlechte Verbindung</translation>
    </message>
    <message>
        <source>RSSI Channel Error</source>
        <translation>Fehler bei den RSSI-Kanälen</translation>
    </message>
    <message>
        <source>RSSI Channel Problem</source>
        <translation>Problem mit den RSSI-Kanälen</translation>
    </message>
    <message>
        <source>RSSI Error</source>
        <translation>RSSI-Fehler</translation>
    </message>
</context>
<context>
    <name>RuvUruPage</name>
    <message>
        <source>Clear CTS</source>
        <translation>CTS löschen</translation>
    </message>
    <message>
        <source>Clear DCD</source>
        <translation>DCD löschen</translation>
    </message>
    <message>
        <source>Transmit</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Config Mode</source>
        <translation>Konfig-Modus</translation>
    </message>
    <message>
        <source>Clear Screen</source>
        <translation>Anzeige löschen</translation>
    </message>
    <message>
        <source>Echo</source>
        <translation>Echo</translation>
    </message>
    <message>
        <source>Binary Mode</source>
        <translation>Binärmodus</translation>
    </message>
    <message>
        <source>Hex Mode</source>
        <translation>Hex-Modus</translation>
    </message>
    <message>
        <source>CTS Changes=%1     DCD Changes=%2</source>
        <translation>CTS-Wechsel=%1     DCD-Wechsel=%2</translation>
    </message>
    <message>
        <source>Error opening comm port.  Please try a different comm port.</source>
        <translation>Fehler beim Öffnen der Schnittstelle.  Bitte eine andere Schnittstelle versuchen.</translation>
    </message>
    <message>
        <source>Comm Port Error</source>
        <translation>Schnittstellenfehler</translation>
    </message>
    <message>
        <source>Error setting comm parameters</source>
        <translation>Fehler beim Einstellen der Schnittstellenparameter</translation>
    </message>
    <message>
        <source>Comm Parameter Error</source>
        <translation>Fehler bei den Schnittstellenparametern</translation>
    </message>
    <message>
        <source>Thread Creation Failed</source>
        <translation>Der Thread konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>Thread Error</source>
        <translation>Thread-Fehler</translation>
    </message>
    <message>
        <source>Error changing BaudRate</source>
        <translation>Fehler beim Ändern der Baudrate</translation>
    </message>
    <message>
        <source>BaudRate Error</source>
        <translation>Fehler bei der Baudrate</translation>
    </message>
    <message>
        <source>Error setting Data Bits</source>
        <translation>Fehler beim Einstellen der Datenbits</translation>
    </message>
    <message>
        <source>Data Bit Error</source>
        <translation>Fehler bei den Datenbits</translation>
    </message>
    <message>
        <source>Error settings Comm Parameters</source>
        <translation>Fehler beim Einstellen der Schnittstellenparameter</translation>
    </message>
    <message>
        <source>Error setting Stop Bits</source>
        <translation>Fehler beim Einstellen der Stoppbits</translation>
    </message>
    <message>
        <source>Stop Bit Error</source>
        <translation>Fehler bei den Stoppbits</translation>
    </message>
    <message>
        <source>DTR Program.  Please try again.</source>
        <translation>DTR-Problem.  Bitte erneut versuchen.</translation>
    </message>
    <message>
        <source>DTR Comm Problem</source>
        <translation>DTR-Problem</translation>
    </message>
    <message>
        <source>RTS Problem.  Please try again</source>
        <translation>RTS-Problem.  Bitte erneut versuchen</translation>
    </message>
    <message>
        <source>RTS Errpr</source>
        <translation>RTS-Fehler</translation>
    </message>
    <message>
        <source>RTS Error</source>
        <translation>RTS-Fehler</translation>
    </message>
    <message>
        <source>Transmit Failed.  Please try again.</source>
        <translation>Senden fehlgeschlagen.  Bitte erneut versuchen.</translation>
    </message>
    <message>
        <source>Transmit Error</source>
        <translation>Sendefehler</translation>
    </message>
    <message>
        <source>Transmit Failed.  Please check cable and try again</source>
        <translation>Senden fehlgeschlagen.  Bitte das Kabel prüfen und erneut versuchen</translation>
    </message>
    <message>
        <source>Transmit Problem</source>
        <translation>Problem beim Senden</translation>
    </message>
    <message>
        <source>Transmit Failed</source>
        <translation>Senden fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>SlotTile</name>
    <message>
        <source>Click for the unit&apos;s report</source>
        <translation>Klicken für den Bericht des Geräts</translation>
    </message>
</context>
<context>
    <name>StationInputsDialog</name>
    <message>
        <source>Station</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>Each radio plugged in is written with the profile and its row of the values file, verified and reported.</source>
        <translation>Jedes angeschlossene Funkmodem wird mit dem Profil und seiner Zeile der Wertedatei beschrieben, geprüft und protokolliert.</translation>
    </message>
    <message>
        <source>&amp;Profile (.cfg):</source>
        <translation>&amp;Profil (.cfg):</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Browse for the profile</source>
        <translation>Profil suchen</translation>
    </message>
    <message>
        <source>&amp;Values (.csv, optional):</source>
        <translation>&amp;Werte (.csv, optional):</translation>
    </message>
    <message>
        <source>Browse for the values file</source>
        <translation>Wertedatei suchen</translation>
    </message>
    <message>
        <source>&amp;Report file (optional):</source>
        <translation>&amp;Berichtsdatei (optional):</translation>
    </message>
    <message>
        <source>Browse for the report file</source>
        <translation>Berichtsdatei suchen</translation>
    </message>
    <message>
        <source>Settings files (*.cfg)</source>
        <translation>Einstellungsdateien (*.cfg)</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
</context>
<context>
    <name>StationTexts</name>
    <message>
        <source>Waiting for a radio</source>
        <translation>Wartet auf ein Funkmodem</translation>
    </message>
    <message>
        <source>Radio found</source>
        <translation>Funkmodem gefunden</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>Writing %1 of %2</source>
        <translation>Schreiben %1 von %2</translation>
    </message>
    <message>
        <source>Writing</source>
        <translation>Schreiben</translation>
    </message>
    <message>
        <source>Storing</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation>Prüfen</translation>
    </message>
    <message>
        <source>Done: unplug the radio</source>
        <translation>Fertig: Funkmodem abziehen</translation>
    </message>
    <message>
        <source>Unusable: %1</source>
        <translation>Nicht nutzbar: %1</translation>
    </message>
    <message>
        <source>PASS</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>FAIL</source>
        <translation>FEHLER</translation>
    </message>
    <message>
        <source>S/N %1</source>
        <translation>S/N %1</translation>
    </message>
    <message>
        <source>S/N %1, %2</source>
        <translation>S/N %1, %2</translation>
    </message>
    <message>
        <source>Slot %1</source>
        <translation>Platz %1</translation>
    </message>
    <message>
        <source>Result %1</source>
        <translation>Ergebnis %1</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>Result: %1</source>
        <translation>Ergebnis: %1</translation>
    </message>
    <message>
        <source>Reason: %1 (code %2)</source>
        <translation>Grund: %1 (Code %2)</translation>
    </message>
    <message>
        <source>Slot: %1 (%2)</source>
        <translation>Platz: %1 (%2)</translation>
    </message>
    <message>
        <source>Adapter: %1</source>
        <translation>Adapter: %1</translation>
    </message>
    <message>
        <source>Serial number: %1</source>
        <translation>Seriennummer: %1</translation>
    </message>
    <message>
        <source>not read</source>
        <translation>nicht gelesen</translation>
    </message>
    <message>
        <source>Model: %1</source>
        <translation>Modell: %1</translation>
    </message>
    <message>
        <source>Provisioned: %1</source>
        <translation>Beschrieben: %1</translation>
    </message>
    <message>
        <source>no, verified only</source>
        <translation>nein, nur geprüft</translation>
    </message>
    <message>
        <source>Written: %1</source>
        <translation>Geschrieben: %1</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>nichts</translation>
    </message>
    <message>
        <source>Verified: %1</source>
        <translation>Geprüft: %1</translation>
    </message>
    <message>
        <source>Started: %1</source>
        <translation>Begonnen: %1</translation>
    </message>
    <message>
        <source>Took: %1</source>
        <translation>Dauer: %1</translation>
    </message>
</context>
<context>
    <name>StationView</name>
    <message>
        <source>Slots</source>
        <translation>Plätze</translation>
    </message>
    <message>
        <source>&amp;Export Report...</source>
        <translation>Bericht &amp;exportieren...</translation>
    </message>
    <message>
        <source>&amp;Leave Station</source>
        <translation>Station &amp;verlassen</translation>
    </message>
    <message>
        <source>Unit %1 on %2</source>
        <translation>Gerät %1 an %2</translation>
    </message>
    <message>
        <source>Passed: %1</source>
        <translation>Bestanden: %1</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>In progress: %1</source>
        <translation>In Arbeit: %1</translation>
    </message>
    <message>
        <source>Units per hour: %1</source>
        <translation>Geräte pro Stunde: %1</translation>
    </message>
    <message>
        <source>Units in progress: %1. Stop the station? Each unit finishes its current exchange and is reported as interrupted.</source>
        <translation>Geräte in Arbeit: %1. Station anhalten? Jedes Gerät beendet seinen laufenden Austausch und wird als abgebrochen gemeldet.</translation>
    </message>
    <message>
        <source>Leave Station</source>
        <translation>Station verlassen</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>CSV-Dateien (*.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The report could not be written to %1.</source>
        <translation>Der Bericht konnte nicht nach %1 geschrieben werden.</translation>
    </message>
    <message>
        <source>Export Report</source>
        <translation>Bericht exportieren</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>Visit the Marvolin web site</source>
        <translation>Zur Website von Marvolin</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Folder: </source>
        <translation>Ordner: </translation>
    </message>
    <message>
        <source>Copyright (c) Marvolin Inc. Licensed under the Apache License, Version 2.0.</source>
        <translation>Copyright (c) Marvolin Inc. Lizenziert unter der Apache License, Version 2.0.</translation>
    </message>
</context>
<context>
    <name>TCGauge</name>
    <message>
        <source>Gauge minimum %1 cannot be above its maximum %2</source>
        <translation>Das Minimum %1 der Anzeige darf nicht über ihrem Maximum %2 liegen</translation>
    </message>
    <message>
        <source>Gauge Error</source>
        <translation>Fehler der Anzeige</translation>
    </message>
    <message>
        <source>Gauge maximum %1 cannot be below its minimum %2</source>
        <translation>Das Maximum %1 der Anzeige darf nicht unter ihrem Minimum %2 liegen</translation>
    </message>
</context>
<context>
    <name>TCommPortSet</name>
    <message>
        <source>Comm Port Settings</source>
        <translation>Schnittstelleneinstellungen</translation>
    </message>
    <message>
        <source>Comm Port</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <source>Baudrate</source>
        <translation>Baudrate</translation>
    </message>
    <message>
        <source>Data Bits</source>
        <translation>Datenbits</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>Parität</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>KEINE</translation>
    </message>
    <message>
        <source>EVEN</source>
        <translation>GERADE</translation>
    </message>
    <message>
        <source>ODD</source>
        <translation>UNGERADE</translation>
    </message>
    <message>
        <source>Stop Bits</source>
        <translation>Stoppbits</translation>
    </message>
    <message>
        <source>Auto Detect</source>
        <translation>Automatische Suche</translation>
    </message>
    <message>
        <source>FALSE</source>
        <translation>AUS</translation>
    </message>
    <message>
        <source>TRUE</source>
        <translation>EIN</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Select Settings</source>
        <translation>Einstellungen wählen</translation>
    </message>
    <message>
        <source>Error reading ini file.  Using factory settings</source>
        <translation>Fehler beim Lesen der INI-Datei.  Es gelten die Werkseinstellungen</translation>
    </message>
    <message>
        <source>INI error</source>
        <translation>INI-Fehler</translation>
    </message>
    <message>
        <source>Checking For Radio</source>
        <translation>Suche Funkmodem</translation>
    </message>
    <message>
        <source>%1 could not be opened.</source>
        <translation>%1 konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Comm Error</source>
        <translation>Schnittstellenfehler</translation>
    </message>
    <message>
        <source>Serial Port Communication Error.  Please try a different comm port.</source>
        <translation>Fehler bei der seriellen Kommunikation.  Bitte eine andere Schnittstelle versuchen.</translation>
    </message>
    <message>
        <source>Please try a different Comm Port</source>
        <translation>Bitte eine andere Schnittstelle versuchen</translation>
    </message>
    <message>
        <source>Error Getting Comm Setting</source>
        <translation>Fehler beim Lesen der Schnittstelleneinstellung</translation>
    </message>
    <message>
        <source>hComm Error</source>
        <translation>Schnittstellenfehler</translation>
    </message>
    <message>
        <source>No Radio Found</source>
        <translation>Kein Funkmodem gefunden</translation>
    </message>
    <message>
        <source>Radio Found.  Checking Parameters</source>
        <translation>Funkmodem gefunden.  Parameter werden gelesen</translation>
    </message>
    <message>
        <source>Error.  Try Again.</source>
        <translation>Fehler.  Bitte erneut versuchen.</translation>
    </message>
</context>
<context>
    <name>TConfigForm</name>
    <message>
        <source>QLWizard Properties</source>
        <translation>QLWizard-Einstellungen</translation>
    </message>
    <message>
        <source>Bi-directional Strong Threshold (%)</source>
        <translation>Bidirektional, Schwelle stark (%)</translation>
    </message>
    <message>
        <source>Bi-directional Good Threshold (%)</source>
        <translation>Bidirektional, Schwelle gut (%)</translation>
    </message>
    <message>
        <source>Receive Strong Threshold (%)</source>
        <translation>Empfang, Schwelle stark (%)</translation>
    </message>
    <message>
        <source>Receive Good Threshold (%)</source>
        <translation>Empfang, Schwelle gut (%)</translation>
    </message>
    <message>
        <source>Refresh Interval</source>
        <translation>Aktualisierungsintervall</translation>
    </message>
    <message>
        <source>RSSI Good Threshold (-dB)</source>
        <translation>RSSI, Schwelle gut (-dB)</translation>
    </message>
    <message>
        <source>RSSI Weak Threshold (-dB)</source>
        <translation>RSSI, Schwelle schwach (-dB)</translation>
    </message>
    <message>
        <source>Scan all ports at once</source>
        <translation>Alle Schnittstellen gleichzeitig durchsuchen</translation>
    </message>
    <message>
        <source>Language (from the next start)</source>
        <translation>Sprache (ab dem nächsten Start)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>System language</source>
        <translation>Sprache des Systems</translation>
    </message>
    <message>
        <source>Unable to find ini file.</source>
        <translation>Die INI-Datei wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>INI error</source>
        <translation>INI-Fehler</translation>
    </message>
    <message>
        <source>Error.  Please close program and try again</source>
        <translation>Fehler.  Bitte das Programm schließen und erneut versuchen</translation>
    </message>
    <message>
        <source>INI File Corrupted</source>
        <translation>INI-Datei beschädigt</translation>
    </message>
    <message>
        <source>Unable to write ini file.</source>
        <translation>Die INI-Datei konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>End replies at the radio&apos;s prompt</source>
        <translation>Antwort am Prompt des Funkmodems beenden</translation>
    </message>
</context>
<context>
    <name>TDXRange</name>
    <message>
        <source> 0  -  1  mile (DX not Required)</source>
        <translation> 0  -  1  Meile (DX nicht nötig)</translation>
    </message>
    <message>
        <source> 1  -  6  miles</source>
        <translation> 1  -  6  Meilen</translation>
    </message>
    <message>
        <source> 6  - 12 miles</source>
        <translation> 6  - 12 Meilen</translation>
    </message>
    <message>
        <source>12 - 18 miles</source>
        <translation>12 - 18 Meilen</translation>
    </message>
    <message>
        <source>18 - 24 miles</source>
        <translation>18 - 24 Meilen</translation>
    </message>
    <message>
        <source>DXRange</source>
        <translation>DX-Reichweite</translation>
    </message>
    <message>
        <source>Please Select the Correct Range</source>
        <translation>Bitte die passende Reichweite wählen</translation>
    </message>
    <message>
        <source>Range Settings</source>
        <translation>Reichweite</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TDXRangeRequest</name>
    <message>
        <source>DX Range Request</source>
        <translation>Reichweitenoptimierung</translation>
    </message>
    <message>
        <source>The range optizimation can take up to 5 minutes to complete</source>
        <translation>Die Reichweitenoptimierung kann bis zu 5 Minuten dauern</translation>
    </message>
    <message>
        <source>Do you wish to proceed?</source>
        <translation>Fortfahren?</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Load Settings</source>
        <translation>Einstellungen laden</translation>
    </message>
    <message>
        <source>Save Settings</source>
        <translation>Einstellungen speichern</translation>
    </message>
    <message>
        <source>Edit Parameters</source>
        <translation>Einstellungen bearbeiten</translation>
    </message>
    <message>
        <source>Save Setup</source>
        <translation>Schnittstelle speichern</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Radio Information</source>
        <translation>Funkmodem</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Betriebsart</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>FEHLER</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <source>UNKNOWN</source>
        <translation>UNBEKANNT</translation>
    </message>
    <message>
        <source>Recover</source>
        <translation>Zurückholen</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Neustart</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Error Reading Value</source>
        <translation>Wert nicht lesbar</translation>
    </message>
    <message>
        <source>Radio Settings</source>
        <translation>Funkeinstellungen</translation>
    </message>
    <message>
        <source>Base and Remote must be set the same.</source>
        <translation>Basis und Außenstelle müssen gleich eingestellt sein.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Point-Point</source>
        <translation>Punkt-zu-Punkt</translation>
    </message>
    <message>
        <source>Point-MultiPoint</source>
        <translation>Punkt-zu-Mehrpunkt</translation>
    </message>
    <message>
        <source>Network Number</source>
        <translation>Netznummer</translation>
    </message>
    <message>
        <source>Repeater Network Number</source>
        <translation>Netznummer des Repeaters</translation>
    </message>
    <message>
        <source>Lockout Key</source>
        <translation>Sperrschlüssel</translation>
    </message>
    <message>
        <source>Roaming Mode</source>
        <translation>Roaming-Modus</translation>
    </message>
    <message>
        <source>No Roaming</source>
        <translation>Kein Roaming</translation>
    </message>
    <message>
        <source>Roaming</source>
        <translation>Roaming ein</translation>
    </message>
    <message>
        <source>BaudRate</source>
        <translation>Baudrate</translation>
    </message>
    <message>
        <source>Serial Port Settings</source>
        <translation>Serielles Format</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>Protocol Mode</source>
        <translation>Protokollmodus</translation>
    </message>
    <message>
        <source>Access Mode</source>
        <translation>Zugriffsverfahren</translation>
    </message>
    <message>
        <source>CSMA Polling</source>
        <translation>CSMA mit Abfrage</translation>
    </message>
    <message>
        <source>CSMA Contention</source>
        <translation>CSMA mit Konkurrenz</translation>
    </message>
    <message>
        <source>TDMA Auto Slots</source>
        <translation>TDMA, automatische Zeitschlitze</translation>
    </message>
    <message>
        <source>TDMA Fixed Slots</source>
        <translation>TDMA, feste Zeitschlitze</translation>
    </message>
    <message>
        <source>Send Data</source>
        <translation>Daten senden</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Werkseinstellung</translation>
    </message>
    <message>
        <source>Apply Settings</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netz</translation>
    </message>
    <message>
        <source>Hop Duration</source>
        <translation>Sprungdauer</translation>
    </message>
    <message>
        <source>Frequency Operating Range</source>
        <translation>Frequenzbereich</translation>
    </message>
    <message>
        <source>Operate Radio in Entire band</source>
        <translation>Betrieb im gesamten Band</translation>
    </message>
    <message>
        <source>Operate Radio in 802.11b Channel 1 band</source>
        <translation>Betrieb im Band von 802.11b-Kanal 1</translation>
    </message>
    <message>
        <source>Operate Radio in 802.11b Channel 6 band</source>
        <translation>Betrieb im Band von 802.11b-Kanal 6</translation>
    </message>
    <message>
        <source>Operate Radio in 802.11b Channel 11 band</source>
        <translation>Betrieb im Band von 802.11b-Kanal 11</translation>
    </message>
    <message>
        <source>Operate Radio in French band</source>
        <translation>Betrieb im französischen Band</translation>
    </message>
    <message>
        <source>Radio Power Setting</source>
        <translation>Sendeleistung</translation>
    </message>
    <message>
        <source>Distance from Base</source>
        <translation>Abstand zur Basis</translation>
    </message>
    <message>
        <source>0 Miles</source>
        <translation>0 Meilen</translation>
    </message>
    <message>
        <source>0 to 2 Miles</source>
        <translation>0 bis 2 Meilen</translation>
    </message>
    <message>
        <source>2 to 4 Miles</source>
        <translation>2 bis 4 Meilen</translation>
    </message>
    <message>
        <source>4 to 6 Miles</source>
        <translation>4 bis 6 Meilen</translation>
    </message>
    <message>
        <source>6 to 8 Miles</source>
        <translation>6 bis 8 Meilen</translation>
    </message>
    <message>
        <source>8 to 10 Miles</source>
        <translation>8 bis 10 Meilen</translation>
    </message>
    <message>
        <source>10 to 12 Miles</source>
        <translation>10 bis 12 Meilen</translation>
    </message>
    <message>
        <source>12 to 14 Miles</source>
        <translation>12 bis 14 Meilen</translation>
    </message>
    <message>
        <source>14 to 16 Miles</source>
        <translation>14 bis 16 Meilen</translation>
    </message>
    <message>
        <source>16 to 18 Miles</source>
        <translation>16 bis 18 Meilen</translation>
    </message>
    <message>
        <source>18 to 20 Miles</source>
        <translation>18 bis 20 Meilen</translation>
    </message>
    <message>
        <source>20 to 22 Miles</source>
        <translation>20 bis 22 Meilen</translation>
    </message>
    <message>
        <source>22 to 24 Miles</source>
        <translation>22 bis 24 Meilen</translation>
    </message>
    <message>
        <source>Max Number of Remotes</source>
        <translation>Max. Zahl der Außenstellen</translation>
    </message>
    <message>
        <source>Maximum Base Packet</source>
        <translation>Max. Paket der Basis</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>Byte</translation>
    </message>
    <message>
        <source>Packet Retries</source>
        <translation>Paketwiederholungen</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Transmit Delay</source>
        <translation>Sendeverzögerung</translation>
    </message>
    <message>
        <source>Maximum Packet Size</source>
        <translation>Max. Paketgröße</translation>
    </message>
    <message>
        <source>Minimum Packet Size</source>
        <translation>Min. Paketgröße</translation>
    </message>
    <message>
        <source>Redundant Transmit</source>
        <translation>Redundantes Senden</translation>
    </message>
    <message>
        <source>ARQ enabled</source>
        <translation>ARQ ein</translation>
    </message>
    <message>
        <source>ARQ disabled</source>
        <translation>ARQ aus</translation>
    </message>
    <message>
        <source>Banner Display</source>
        <translation>Kennung anzeigen</translation>
    </message>
    <message>
        <source>Banner disabled</source>
        <translation>Kennung aus</translation>
    </message>
    <message>
        <source>Banner enabled</source>
        <translation>Kennung ein</translation>
    </message>
    <message>
        <source>Escape Sequence</source>
        <translation>Escape-Sequenz</translation>
    </message>
    <message>
        <source>Once after reset</source>
        <translation>Einmal nach dem Reset</translation>
    </message>
    <message>
        <source>Unlimited times</source>
        <translation>Beliebig oft</translation>
    </message>
    <message>
        <source>Base DCD Mode</source>
        <translation>DCD der Basis</translation>
    </message>
    <message>
        <source>DCD always asserted</source>
        <translation>DCD immer aktiv</translation>
    </message>
    <message>
        <source>DCD asserted when remote connects</source>
        <translation>DCD aktiv bei verbundener Außenstelle</translation>
    </message>
    <message>
        <source>RF Tools</source>
        <translation>HF-Werkzeuge</translation>
    </message>
    <message>
        <source>Debug Tools</source>
        <translation>Diagnose</translation>
    </message>
    <message>
        <source>Range Optimization for RF links greater than 1 mile</source>
        <translation>Reichweitenoptimierung für Funkstrecken über 1 Meile</translation>
    </message>
    <message>
        <source>Receive Transmissions Only</source>
        <translation>Nur Empfang</translation>
    </message>
    <message>
        <source>Bi-Directional Transmissions</source>
        <translation>Bidirektionale Übertragung</translation>
    </message>
    <message>
        <source>RSSI (Receive Signal Strength Indicator)</source>
        <translation>RSSI (Empfangsfeldstärke)</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Receive Good Packets</source>
        <translation>Gute Pakete Empfang</translation>
    </message>
    <message>
        <source>Bi-Directional Good Packets</source>
        <translation>Gute Pakete bidirektional</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Werkzeuge</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation>&amp;Verbinden</translation>
    </message>
    <message>
        <source>Save &amp;Settings</source>
        <translation>Einstellungen &amp;speichern</translation>
    </message>
    <message>
        <source>&amp;Save Setup</source>
        <translation>Schnittstelle s&amp;peichern</translation>
    </message>
    <message>
        <source>&amp;Load Settings</source>
        <translation>Einstellungen &amp;laden</translation>
    </message>
    <message>
        <source>&amp;Reload INI</source>
        <translation>INI &amp;neu laden</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation>&amp;Alles markieren</translation>
    </message>
    <message>
        <source>Show Bi-Directional Bar</source>
        <translation>Balken bidirektional anzeigen</translation>
    </message>
    <message>
        <source>Show Receive Bar</source>
        <translation>Balken Empfang anzeigen</translation>
    </message>
    <message>
        <source>Show Logfile</source>
        <translation>Protokolldatei anzeigen</translation>
    </message>
    <message>
        <source>Show Comm Errors</source>
        <translation>Schnittstellenfehler anzeigen</translation>
    </message>
    <message>
        <source>Check Comm Ports on Bootup</source>
        <translation>Schnittstellen beim Start prüfen</translation>
    </message>
    <message>
        <source>Run in SEM/SNAP mode</source>
        <translation>Im SEM/SNAP-Modus arbeiten</translation>
    </message>
    <message>
        <source>&amp;Obey CTS</source>
        <translation>&amp;CTS beachten</translation>
    </message>
    <message>
        <source>&amp;Single Transmit</source>
        <translation>&amp;Einmal senden</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Über QLWizard</translation>
    </message>
    <message>
        <source>Please Wait</source>
        <translation>Bitte warten</translation>
    </message>
    <message>
        <source>Some settings were not set correctly.  Please try again</source>
        <translation>Einige Einstellungen wurden nicht richtig übernommen.  Bitte erneut versuchen</translation>
    </message>
    <message>
        <source>Error setting commands</source>
        <translation>Fehler beim Einstellen</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Do you wish to save the configuration data?</source>
        <translation>Sollen die Konfigurationsdaten gespeichert werden?</translation>
    </message>
    <message>
        <source>Save Config Data</source>
        <translation>Konfiguration speichern</translation>
    </message>
    <message>
        <source>BASE</source>
        <translation>BASIS</translation>
    </message>
    <message>
        <source>REMOTE</source>
        <translation>AUSSENSTELLE</translation>
    </message>
    <message>
        <source>Standard Mode</source>
        <translation>Standardbetrieb</translation>
    </message>
    <message>
        <source>Repeater Mode</source>
        <translation>Repeaterbetrieb</translation>
    </message>
    <message>
        <source>ROOT</source>
        <translation>ROOT</translation>
    </message>
    <message>
        <source>REPEATER</source>
        <translation>REPEATER</translation>
    </message>
    <message>
        <source>This tab is only valid when the unit is a remote.</source>
        <translation>Diese Seite gilt nur für eine Außenstelle.</translation>
    </message>
    <message>
        <source>Remote only tab</source>
        <translation>Nur für Außenstellen</translation>
    </message>
    <message>
        <source>This program will need to restart to check for any changed parameters.</source>
        <translation>Das Programm startet neu, um geänderte Parameter zu prüfen.</translation>
    </message>
    <message>
        <source>Restart Program</source>
        <translation>Programm neu starten</translation>
    </message>
    <message>
        <source>Config Files (*.cfg)</source>
        <translation>Konfigurationsdateien (*.cfg)</translation>
    </message>
    <message>
        <source>These settings of the file were not loaded, as the radio connected does not have them:
</source>
        <translation>Diese Einstellungen der Datei wurden nicht geladen, weil das angeschlossene Funkmodem sie nicht hat:
</translation>
    </message>
    <message>
        <source>Unable to write %1.</source>
        <translation>%1 konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>File Save Error</source>
        <translation>Fehler beim Speichern</translation>
    </message>
    <message>
        <source>Cannot open file.</source>
        <translation>Die Datei kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>File Open Error</source>
        <translation>Fehler beim Öffnen</translation>
    </message>
    <message>
        <source>Do you want to display the settings read when the wizard was started?

Clicking OK will overwrite the values currently displayed, but will not load
the settings in the radio unit the Apply Settings button is clicked.</source>
        <translation>Sollen die beim Start gelesenen Einstellungen angezeigt werden?

OK überschreibt die angezeigten Werte, lädt die Einstellungen aber erst
in das Funkmodem, wenn „Übernehmen“ geklickt wird.</translation>
    </message>
    <message>
        <source>Restore settings</source>
        <translation>Einstellungen zurückholen</translation>
    </message>
    <message>
        <source>This is not a settings file.  Nothing was loaded.</source>
        <translation>Dies ist keine Einstellungsdatei.  Es wurde nichts geladen.</translation>
    </message>
    <message>
        <source>Select Settings</source>
        <translation>Einstellungen wählen</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>n. v.</translation>
    </message>
    <message>
        <source>Save Data</source>
        <translation>Daten speichern</translation>
    </message>
    <message>
        <source>When using a USB-serial converter if the power or communication cables are
disconnected during configuration, after reconnecting cables, click restart to continue.
If the radio has automatically restarted, clicking restart is not required.</source>
        <translation>Wird bei einem USB-Seriell-Wandler während der Konfiguration das Strom- oder
Datenkabel getrennt, nach dem Wiederanschließen auf „Neustart“ klicken.
Hat das Funkmodem selbst neu gestartet, ist „Neustart“ nicht nötig.</translation>
    </message>
    <message>
        <source>USB Problem</source>
        <translation>USB-Problem</translation>
    </message>
    <message>
        <source>This tab is not valid in Base mode.</source>
        <translation>Diese Seite gilt nicht für eine Basis.</translation>
    </message>
    <message>
        <source>This tab is not valid in Repeater mode.</source>
        <translation>Diese Seite gilt nicht im Repeaterbetrieb.</translation>
    </message>
    <message>
        <source>Do you wish to apply the current configuration?</source>
        <translation>Soll die aktuelle Konfiguration übernommen werden?</translation>
    </message>
    <message>
        <source>Cannot work in %1
The files are kept in %2</source>
        <translation>In %1 kann nicht gearbeitet werden.
Die Dateien liegen in %2</translation>
    </message>
    <message>
        <source>%1 (outside the range)</source>
        <translation>%1 (außerhalb des Bereichs)</translation>
    </message>
    <message>
        <source>The radio holds %1, which this control cannot show. It is kept unless you change it here.</source>
        <translation>Das Funkmodem hat den Wert %1, den dieses Element nicht anzeigen kann. Er bleibt erhalten, solange Sie ihn hier nicht ändern.</translation>
    </message>
    <message>
        <source>Unable to write %1: %2.</source>
        <translation>%1 konnte nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>Error changing CTS State</source>
        <translation>Fehler beim Umschalten der CTS-Überwachung</translation>
    </message>
    <message>
        <source>CTS Error</source>
        <translation>CTS-Fehler</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>S&amp;tation...</source>
        <translation>S&amp;tation...</translation>
    </message>
    <message>
        <source>&amp;History...</source>
        <translation>&amp;Verlauf...</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>QLWizard Bootup</source>
        <translation>QLWizard-Start</translation>
    </message>
    <message>
        <source>Please wait</source>
        <translation>Bitte warten</translation>
    </message>
    <message>
        <source>Radio Found on </source>
        <translation>Funkmodem gefunden an </translation>
    </message>
    <message>
        <source>Radio Baudrate: </source>
        <translation>Baudrate: </translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Baudrate</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>Parität</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>View LogFile</source>
        <translation>Protokolldatei anzeigen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>odd</source>
        <translation>ungerade</translation>
    </message>
    <message>
        <source>even</source>
        <translation>gerade</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>gestoppt</translation>
    </message>
    <message>
        <source>opening</source>
        <translation>wird geöffnet</translation>
    </message>
    <message>
        <source>trying</source>
        <translation>wird versucht</translation>
    </message>
    <message>
        <source>radio found</source>
        <translation>Funkmodem gefunden</translation>
    </message>
    <message>
        <source>not opened</source>
        <translation>nicht geöffnet</translation>
    </message>
    <message>
        <source>no radio</source>
        <translation>kein Funkmodem</translation>
    </message>
    <message>
        <source>1 parameter could not be read.</source>
        <translation>1 Parameter konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>%1 parameters could not be read.</source>
        <translation>%1 Parameter konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The radio stopped answering. </source>
        <translation>Das Funkmodem antwortet nicht mehr. </translation>
    </message>
    <message>
        <source>The radio did not say which model it is. </source>
        <translation>Das Funkmodem hat sein Modell nicht genannt. </translation>
    </message>
    <message>
        <source>QLWizard bootup</source>
        <translation>QLWizard startet</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Neustart</translation>
    </message>
    <message>
        <source>Ports that could not be opened:</source>
        <translation>Schnittstellen, die nicht geöffnet werden konnten:</translation>
    </message>
    <message>
        <source>Error Getting Comm Setting</source>
        <translation>Fehler beim Lesen der Schnittstelleneinstellung</translation>
    </message>
    <message>
        <source>hComm Error</source>
        <translation>Schnittstellenfehler</translation>
    </message>
    <message>
        <source>Error reading ini file.  Using factory settings</source>
        <translation>Fehler beim Lesen der INI-Datei.  Es gelten die Werkseinstellungen</translation>
    </message>
    <message>
        <source>INI error</source>
        <translation>INI-Fehler</translation>
    </message>
    <message>
        <source>Checking Comm Ports</source>
        <translation>Schnittstellen werden geprüft</translation>
    </message>
    <message>
        <source>No Comm Port could be opened.</source>
        <translation>Keine Schnittstelle konnte geöffnet werden.</translation>
    </message>
    <message>
        <source>No Comm Port has DSR and CTS asserted.</source>
        <translation>An keiner Schnittstelle sind DSR und CTS aktiv.</translation>
    </message>
    <message>
        <source>Checking Baud Rates</source>
        <translation>Baudraten werden geprüft</translation>
    </message>
    <message>
        <source>Radio not Found.</source>
        <translation>Funkmodem nicht gefunden.</translation>
    </message>
    <message>
        <source>Thread Creation Failed</source>
        <translation>Der Thread konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>Thread Error</source>
        <translation>Thread-Fehler</translation>
    </message>
    <message>
        <source>Radio Found.  Checking Parameters</source>
        <translation>Funkmodem gefunden.  Parameter werden gelesen</translation>
    </message>
    <message>
        <source>Radio not read</source>
        <translation>Funkmodem nicht gelesen</translation>
    </message>
    <message>
        <source>Radio Found. </source>
        <translation>Funkmodem gefunden. </translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Process Canceled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Process Canceled.</source>
        <translation>Vorgang abgebrochen.</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Acquiring Data</source>
        <translation>Datenerfassung</translation>
    </message>
    <message>
        <source>Acquiring RSSI Data.</source>
        <translation>RSSI-Daten werden erfasst.</translation>
    </message>
    <message>
        <source>Please Wait</source>
        <translation>Bitte warten</translation>
    </message>
</context>
<context>
    <name>TPacketForm</name>
    <message>
        <source>Received Packets</source>
        <translation>Empfangene Pakete</translation>
    </message>
    <message>
        <source>Receive Packets</source>
        <translation>Empfangene Pakete</translation>
    </message>
    <message>
        <source>BiDirectional Packets</source>
        <translation>Bidirektionale Pakete</translation>
    </message>
    <message>
        <source>Bi-Directional Packets</source>
        <translation>Bidirektionale Pakete</translation>
    </message>
    <message>
        <source>Percent Good</source>
        <translation>Prozent gut</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>TRSSIForm</name>
    <message>
        <source>RSSI Data</source>
        <translation>RSSI-Daten</translation>
    </message>
    <message>
        <source>RSSI</source>
        <translation>RSSI</translation>
    </message>
    <message>
        <source>dBm</source>
        <translation>dBm</translation>
    </message>
    <message>
        <source>RF Channels</source>
        <translation>HF-Kanäle</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>TTransmitForm</name>
    <message>
        <source>Transmit Data</source>
        <translation>Daten senden</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Sending Test Message.</source>
        <translation>Testnachricht wird gesendet.</translation>
    </message>
    <message>
        <source>Transmit Error</source>
        <translation>Sendefehler</translation>
    </message>
    <message>
        <source>Stopping Transmission.</source>
        <translation>Senden wird beendet.</translation>
    </message>
    <message>
        <source>Windows Error.  Please restart program.</source>
        <translation>Systemfehler.  Bitte das Programm neu starten.</translation>
    </message>
    <message>
        <source>Escape Seq Error</source>
        <translation>Fehler bei der Escape-Sequenz</translation>
    </message>
    <message>
        <source>This test can only run when remote is linked to base.  Please check setup and try again.</source>
        <translation>Dieser Test läuft nur, wenn die Außenstelle mit der Basis verbunden ist.  Bitte den Aufbau prüfen und erneut versuchen.</translation>
    </message>
    <message>
        <source>DCD Error</source>
        <translation>DCD-Fehler</translation>
    </message>
    <message>
        <source>This test cannot run in Modbus Mode.  Please switch modes and try again.</source>
        <translation>Dieser Test läuft nicht im Modbus-Betrieb.  Bitte die Betriebsart wechseln und erneut versuchen.</translation>
    </message>
    <message>
        <source>Modbus Transmit Error</source>
        <translation>Sendefehler im Modbus-Betrieb</translation>
    </message>
    <message>
        <source>Transmit Error.  Please try again</source>
        <translation>Sendefehler.  Bitte erneut versuchen</translation>
    </message>
    <message>
        <source>Transmit Test Error</source>
        <translation>Fehler beim Sendetest</translation>
    </message>
</context>
<context>
    <name>TextFindDialog</name>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Find Next</source>
        <translation>Weitersuchen</translation>
    </message>
</context>
</TS>
