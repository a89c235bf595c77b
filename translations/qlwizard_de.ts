<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Messages</name>
    <message>
        <source>Value must be a decimal number between 0 and 255.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value must be a decimal number between 0 and 208.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network Key Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value must be a decimal number less than 255.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimum Packet Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packet Retry Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum Packet Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1200 is not valid for a KRX420 radio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1200 is not valid for a KRX6350 radio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baudrate Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BASE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REPEATER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ROOT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REMOTE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Base Parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repeater Parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Root Parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote Parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The radio does not answer.  Please check the connection and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Radio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This tool cannot run with unit set in Point-Multipoint mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Range Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This tool cannot run with Transmit Delay set to something other than 0.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transmit Delay Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This tool cannot run with Minimum Packet set to something other than 1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This tool might not display valid data unless in Point-Point mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PP Problem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This tool cannot run in DNP3 mode.  Please switch mode and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNP3 Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This tool might not show the correst data if the link light is not present.  Do you wish to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This tool might not show the correct data if DCD is not present.  Do you wish to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No DCD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This tool cannot run with Minimum Packet size set to something other than 0.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This tool cannot run with Baudrate set to a value less than 9600</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not write data to comm port please check cable and radio power.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comm Port Write Problem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An I/O error occurred during communications with the device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I/O Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The requested mode is not supported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The hardware detected a break condition.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Break Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The hardware detected a framing error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Framing Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An input buffer overflow has occurred.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input Buffer Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The application tried to transmit a character, but the output buffer was full.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output Buffer Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A character-buffer overrun has occurred.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overrun Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The hardware detected a parity error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rx Parity Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loss of Power to Radio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cable Disconnected from Radio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error reading comm port status.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comm Port Status Problem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error reading comm port data.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comm Port Read Problem</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RfToolsController</name>
    <message>
        <source>Cannot establish communications with base radio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot Find Base Radio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Poor communication with base radio.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Poor Comm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RSSI Channel Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RSSI Channel Problem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RSSI Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RuvUruPage</name>
    <message>
        <source>Clear CTS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear DCD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transmit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Config Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Echo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Binary Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hex Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CTS Changes=%1     DCD Changes=%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error opening comm port.  Please try a different comm port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comm Port Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error setting comm parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comm Parameter Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thread Creation Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thread Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error changing BaudRate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BaudRate Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error setting Data Bits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Bit Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error settings Comm Parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error setting Stop Bits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Bit Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DTR Program.  Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DTR Comm Problem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RTS Problem.  Please try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RTS Errpr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RTS Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transmit Failed.  Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transmit Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transmit Failed.  Please check cable and try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transmit Problem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transmit Failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>Visit the Marvolin web site</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright (c) Marvolin Inc. All rights reserved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TCGauge</name>
    <message>
        <source>Gauge minimum %1 cannot be above its maximum %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gauge Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gauge maximum %1 cannot be below its minimum %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TCommPortSet</name>
    <message>
        <source>Comm Port Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comm Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baudrate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Bits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NONE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EVEN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ODD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Bits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Detect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FALSE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TRUE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error reading ini file.  Using factory settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>INI error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking For Radio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comm Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial Port Communication Error.  Please try a different comm port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please try a different Comm Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error Getting Comm Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hComm Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Radio Found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio Found.  Checking Parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error.  Try Again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TConfigForm</name>
    <message>
        <source>QLWizard Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bi-directional Strong Threshold (%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bi-directional Good Threshold (%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Receive Strong Threshold (%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Receive Good Threshold (%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh Interval</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RSSI Good Threshold (-dB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RSSI Weak Threshold (-dB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan all ports at once</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language (from the next start)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to find ini file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>INI error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error.  Please close program and try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>INI File Corrupted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to write ini file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDXRange</name>
    <message>
        <source> 0  -  1  mile (DX not Required)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 1  -  6  miles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 6  - 12 miles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>12 - 18 miles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>18 - 24 miles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DXRange</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please Select the Correct Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Range Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDXRangeRequest</name>
    <message>
        <source>DX Range Request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The range optizimation can take up to 5 minutes to complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you wish to proceed?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Load Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UNKNOWN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error Reading Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Base and Remote must be set the same.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Point-Point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Point-MultiPoint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repeater Network Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lockout Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roaming Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Roaming</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roaming</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BaudRate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial Port Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protocol Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Access Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSMA Polling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSMA Contention</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TDMA Auto Slots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TDMA Fixed Slots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hop Duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency Operating Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operate Radio in Entire band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operate Radio in 802.11b Channel 1 band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operate Radio in 802.11b Channel 6 band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operate Radio in 802.11b Channel 11 band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operate Radio in French band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio Power Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance from Base</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0 Miles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0 to 2 Miles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 to 4 Miles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4 to 6 Miles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6 to 8 Miles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8 to 10 Miles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10 to 12 Miles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>12 to 14 Miles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>14 to 16 Miles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16 to 18 Miles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>18 to 20 Miles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>20 to 22 Miles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>22 to 24 Miles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max Number of Remotes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum Base Packet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packet Retries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transmit Delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum Packet Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimum Packet Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redundant Transmit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ARQ enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ARQ disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Banner Display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Banner disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Banner enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Escape Sequence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Once after reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unlimited times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Base DCD Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DCD always asserted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DCD asserted when remote connects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RF Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Debug Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Range Optimization for RF links greater than 1 mile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Receive Transmissions Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bi-Directional Transmissions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RSSI (Receive Signal Strength Indicator)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Receive Good Packets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bi-Directional Good Packets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save &amp;Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Load Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Reload INI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Bi-Directional Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Receive Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Logfile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Comm Errors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Comm Ports on Bootup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run in SEM/SNAP mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Obey CTS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Single Transmit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please Wait</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some settings were not set correctly.  Please try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error setting commands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you wish to save the configuration data?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Config Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BASE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REMOTE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repeater Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ROOT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REPEATER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This tab is only valid when the unit is a remote.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote only tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This program will need to restart to check for any changed parameters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Config Files (*.cfg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These settings of the file were not loaded, as the radio connected does not have them:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to write %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Save Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Open Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to display the settings read when the wizard was started?

Clicking OK will overwrite the values currently displayed, but will not load
the settings in the radio unit the Apply Settings button is clicked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is not a settings file.  Nothing was loaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N/A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When using a USB-serial converter if the power or communication cables are
disconnected during configuration, after reconnecting cables, click restart to continue.
If the radio has automatically restarted, clicking restart is not required.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USB Problem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This tab is not valid in Base mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This tab is not valid in Repeater mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you wish to apply the current configuration?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot work in %1
The files are kept in %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>QLWizard Bootup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio Found on </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio Baudrate: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View LogFile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>odd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>even</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>opening</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>trying</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>radio found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no radio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 parameter could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 parameters could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The radio stopped answering. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The radio did not say which model it is. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLWizard bootup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ports that could not be opened:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error Getting Comm Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hComm Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error reading ini file.  Using factory settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>INI error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking Comm Ports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Comm Port could be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Comm Port has DSR and CTS asserted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking Baud Rates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio not Found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thread Creation Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thread Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio Found.  Checking Parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio not read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio Found. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finished</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process Canceled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process Canceled.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Acquiring Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Acquiring RSSI Data.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please Wait</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPacketForm</name>
    <message>
        <source>Received Packets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Receive Packets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BiDirectional Packets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bi-Directional Packets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Percent Good</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TRSSIForm</name>
    <message>
        <source>RSSI Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RSSI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dBm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RF Channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTransmitForm</name>
    <message>
        <source>Transmit Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending Test Message.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transmit Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopping Transmission.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Windows Error.  Please restart program.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Escape Seq Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This test can only run when remote is linked to base.  Please check setup and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DCD Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This test cannot run in Modbus Mode.  Please switch modes and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modbus Transmit Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transmit Error.  Please try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transmit Test Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TextFindDialog</name>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Next</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
