# Skills and skill effects. The effects that actors put on sprites (hit flash, ink, bubble
# shield) are found by their type, the lowest id first; 601 to 607 are the hero's skills and
# 608 the heal item. mSkillName names the skill in pack0/config/skill.tpl that shows it; times
# are milliseconds.
START
ID:1
NAME:HitFlash
mName:Hit Flash|mName_En:Hit Flash|Type:BUFFER_TYPE_OOP|Job:BUFFER_JOB_NONE|mBufferID:1|mBufferLevel:1|mBufferIcon:buffer_hitflash|mSkillName:HitFlash|mBufferDesc:Flashes when hit|mBufferDesc_En:Flashes when hit|mFireType:0|mCDTime:0
START
ID:2
NAME:Ink
mName:Ink|mName_En:Ink|Type:BUFFER_TYPE_REVERSEDIRECTION|Job:BUFFER_JOB_NONE|mBufferID:2|mBufferLevel:1|mBufferIcon:buffer_ink|mSkillName:Ink|mBufferDesc:Squid ink turns the controls around|mBufferDesc_En:Squid ink turns the controls around|mFireType:0|mCDTime:0
START
ID:3
NAME:BubbleShield
mName:Bubble Shield|mName_En:Bubble Shield|Type:BUFFER_TYPE_LIUBIANDUN|Job:BUFFER_JOB_NONE|mBufferID:3|mBufferLevel:1|mBufferIcon:buffer_bubbleshield|mSkillName:BubbleShield|mBufferDesc:Takes one hit for you|mBufferDesc_En:Takes one hit for you|mFireType:0|mCDTime:0
START
ID:601
NAME:ShockWave
mName:Shock Wave|mName_En:Shock Wave|Type:BUFFER_TYPE_NONE|Job:BUFFER_JOB_NONE|Camp:CAMP_FRIEND|mBufferID:601|mBufferLevel:1|mBufferIcon:skill_601|mSkillName:ShockWave|mBufferDesc:A wave of water knocks back everything close by|mBufferDesc_En:A wave of water knocks back everything close by|mFireType:2|mCDTime:3000|mDamageType:1|mAttackPer:1.5|mBrokeDefendPer:0|mResultCheckTime:300|mAttackHalfWidth:150|mAttackHalfHeight:80
START
ID:602
NAME:Whirlpool
mName:Whirlpool|mName_En:Whirlpool|Type:BUFFER_TYPE_NONE|Job:BUFFER_JOB_NONE|Camp:CAMP_FRIEND|mBufferID:602|mBufferLevel:1|mBufferIcon:skill_602|mSkillName:Whirlpool|mBufferDesc:A whirlpool drags in and hurts the monsters around you|mBufferDesc_En:A whirlpool drags in and hurts the monsters around you|mFireType:3|mCDTime:5000|mDamageType:1|mAttackPer:2.0|mBrokeDefendPer:0|mResultCheckTime:400|mAttackHalfWidth:120|mAttackHalfHeight:120
START
ID:603
NAME:BubbleBurst
mName:Bubble Burst|mName_En:Bubble Burst|Type:BUFFER_TYPE_NONE|Job:BUFFER_JOB_NONE|Camp:CAMP_FRIEND|mBufferID:603|mBufferLevel:1|mBufferIcon:skill_603|mSkillName:BubbleBurst|mBufferDesc:Bubbles burst all around you|mBufferDesc_En:Bubbles burst all around you|mFireType:1|mCDTime:2000|mDamageType:1|mAttackPer:1.2|mBrokeDefendPer:0|mResultCheckTime:200|mAttackHalfWidth:0|mAttackHalfHeight:0
START
ID:604
NAME:TailSwipe
mName:Tail Swipe|mName_En:Tail Swipe|Type:BUFFER_TYPE_NONE|Job:BUFFER_JOB_NONE|Camp:CAMP_FRIEND|mBufferID:604|mBufferLevel:1|mBufferIcon:skill_604|mSkillName:TailSwipe|mBufferDesc:A quick swipe at whatever is in front|mBufferDesc_En:A quick swipe at whatever is in front|mFireType:4|mCDTime:1500|mDamageType:1|mAttackPer:1.3|mBrokeDefendPer:0|mResultCheckTime:200|mAttackHalfWidth:100|mAttackHalfHeight:60
START
ID:605
NAME:CoralSpikes
mName:Coral Spikes|mName_En:Coral Spikes|Type:BUFFER_TYPE_NONE|Job:BUFFER_JOB_NONE|Camp:CAMP_FRIEND|mBufferID:605|mBufferLevel:1|mBufferIcon:skill_605|mSkillName:CoralSpikes|mBufferDesc:Coral spikes shoot up from the sea floor|mBufferDesc_En:Coral spikes shoot up from the sea floor|mFireType:5|mCDTime:6000|mDamageType:1|mAttackPer:2.5|mBrokeDefendPer:0|mResultCheckTime:500|mAttackHalfWidth:200|mAttackHalfHeight:50
START
ID:606
NAME:TideDash
mName:Tide Dash|mName_En:Tide Dash|Type:BUFFER_TYPE_NONE|Job:BUFFER_JOB_NONE|Camp:CAMP_FRIEND|mBufferID:606|mBufferLevel:1|mBufferIcon:skill_606|mSkillName:TideDash|mBufferDesc:Rides the tide forward through the monsters|mBufferDesc_En:Rides the tide forward through the monsters|mFireType:4|mCDTime:4000|mDamageType:1|mAttackPer:1.8|mBrokeDefendPer:0|mResultCheckTime:300|mAttackHalfWidth:180|mAttackHalfHeight:60
START
ID:607
NAME:SonicPing
mName:Sonic Ping|mName_En:Sonic Ping|Type:BUFFER_TYPE_NONE|Job:BUFFER_JOB_NONE|Camp:CAMP_FRIEND|mBufferID:607|mBufferLevel:1|mBufferIcon:skill_607|mSkillName:SonicPing|mBufferDesc:A ping that cracks armour far around|mBufferDesc_En:A ping that cracks armour far around|mFireType:2|mCDTime:8000|mDamageType:1|mAttackPer:3.0|mBrokeDefendPer:0.5|mResultCheckTime:350|mAttackHalfWidth:250|mAttackHalfHeight:150
START
ID:608
NAME:SeaHeal
mName:Sea Heal|mName_En:Sea Heal|Type:BUFFER_TYPE_NONE|Job:BUFFER_JOB_NONE|Camp:CAMP_FRIEND|mBufferID:608|mBufferLevel:1|mBufferIcon:skill_608|mSkillName:SeaHeal|mBufferDesc:A sea-weed tonic gives back some hit points|mBufferDesc_En:A sea-weed tonic gives back some hit points|mFireType:0|mCDTime:0|mDamageType:0
FILE_END
