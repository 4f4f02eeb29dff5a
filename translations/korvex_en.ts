<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name></name>
    <message id="通讯端口使用中,请先结束其它程序!!!">
        <source></source>
        <translation>The COM port is in use: close the other program first.</translation>
    </message>
</context>
</TS>
