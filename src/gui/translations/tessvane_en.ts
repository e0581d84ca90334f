<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>TControl_Panel</name>
    <message>
        <source>Perspective</source>
        <translation>Perspective</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>x =</source>
        <translation>x =</translation>
    </message>
    <message>
        <source>y =</source>
        <translation>y =</translation>
    </message>
    <message>
        <source>Function Limits</source>
        <translation>Function Limits</translation>
    </message>
    <message>
        <source>f(x,y)=</source>
        <translation>f(x,y)=</translation>
    </message>
    <message>
        <source>Horizont. angle</source>
        <translation>Horizont. angle</translation>
    </message>
    <message>
        <source>Vertical angle</source>
        <translation>Vertical angle</translation>
    </message>
    <message>
        <source>Center Dist.</source>
        <translation>Center Dist.</translation>
    </message>
    <message>
        <source>No. of Segments.</source>
        <translation>No. of Segments.</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Orlavista - Control Panel</source>
        <translation>Orlavista - Control Panel</translation>
    </message>
    <message>
        <source>z=f(x,y) - Tessvane</source>
        <translation>z=f(x,y) - Tessvane</translation>
    </message>
</context>
<context>
    <name>TDrawWindow</name>
    <message>
        <source>3-D View Window </source>
        <translation>3-D View Window</translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation>Save picture</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>Save picture…</source>
        <translation>Save picture…</translation>
    </message>
    <message>
        <source>Copy as command line</source>
        <translation>Copy as command line</translation>
    </message>
    <message>
        <source>Draw far cells first</source>
        <translation>Draw far cells first</translation>
    </message>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>Cannot save %1: %2</translation>
    </message>
    <message>
        <source>Leave out undefined points</source>
        <translation>Leave out undefined points</translation>
    </message>
    <message>
        <source>Fit picture</source>
        <translation>Fit picture</translation>
    </message>
    <message>
        <source> (%1 to %2)</source>
        <translation> (%1 to %2)</translation>
    </message>
    <message>
        <source> (from %1)</source>
        <translation> (from %1)</translation>
    </message>
    <message>
        <source> (up to %1)</source>
        <translation> (up to %1)</translation>
    </message>
    <message>
        <source>Height range…</source>
        <translation>Height range…</translation>
    </message>
    <message>
        <source>Depth test</source>
        <translation>Depth test</translation>
    </message>
    <message>
        <source>Light with the eye</source>
        <translation>Light with the eye</translation>
    </message>
    <message>
        <source>Axes</source>
        <translation>Axes</translation>
    </message>
    <message>
        <source>Side colours</source>
        <translation>Side colours</translation>
    </message>
    <message>
        <source>Colours by height</source>
        <translation>Colours by height</translation>
    </message>
    <message>
        <source>Sharp on high-density screens</source>
        <translation>Sharp on high-density screens</translation>
    </message>
</context>
<context>
    <name>TGuiHost</name>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>THeightRangeDialog</name>
    <message>
        <source>no bound</source>
        <translation>no bound</translation>
    </message>
    <message>
        <source>Height range</source>
        <translation>Height range</translation>
    </message>
    <message>
        <source>Points higher or lower are left out with their cells.
An empty edit sets no bound.</source>
        <translation>Points higher or lower are left out with their cells.
An empty edit sets no bound.</translation>
    </message>
    <message>
        <source>Lowest z:</source>
        <translation>Lowest z:</translation>
    </message>
    <message>
        <source>Highest z:</source>
        <translation>Highest z:</translation>
    </message>
</context>
<context>
    <name>TSaveDialog</name>
    <message>
        <source>PNG image (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>SVG drawing (*.svg)</source>
        <translation>SVG drawing (*.svg)</translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation>Save picture</translation>
    </message>
    <message>
        <source>%1 x %1 pixels</source>
        <translation>%1 x %1 pixels</translation>
    </message>
    <message>
        <source>Smooth edges</source>
        <translation>Smooth edges</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Size:</translation>
    </message>
</context>
</TS>
